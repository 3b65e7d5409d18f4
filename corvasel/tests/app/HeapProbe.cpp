// heap_probe.dll: loaded into a process under test by the test (StressSupport's
// RemoteHeapsValid), whose thread then runs ValidateAllHeaps there. Under Wine's heap checking
// a damaged block is named on the process's stderr as well.
#include <windows.h>

#include <vector>

extern "C" __declspec(dllexport) DWORD WINAPI ValidateAllHeaps(LPVOID) {
    std::vector<HANDLE> heaps(256);
    DWORD count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    if (count > heaps.size()) {
        heaps.resize(count);
        count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    }
    DWORD valid = 1;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i)
        if (!::HeapValidate(heaps[i], 0, nullptr)) valid = 0;
    return valid;
}
