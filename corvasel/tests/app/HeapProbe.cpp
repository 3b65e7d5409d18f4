// heap_probe.dll: validates every heap of the process it is loaded into. The test (StressSupport's
// RemoteHeapsValid) hooks the application's user-interface thread with HeapProbeHook and posts it
// the message "GlimmoraHeapProbe": that thread, taking the message, validates the heaps and sets
// the event "GlimmoraHeapProbe.Valid.<pid>" or "GlimmoraHeapProbe.Damaged.<pid>" that the test
// made. Under Wine's heap checking a damaged block is named on the process's stderr as well.
//
// A hook rather than a thread started from outside: Wine carries out CreateRemoteThread and
// VirtualAllocEx for another process inside that process, in whatever thread it interrupts, which
// hung the application now and then under load (docs/endurance.md).
#include <windows.h>

#include <cwchar>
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

extern "C" __declspec(dllexport) LRESULT CALLBACK HeapProbeHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT probe = ::RegisterWindowMessageW(L"GlimmoraHeapProbe");
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg && probe != 0 && msg->message == probe) {
        msg->message = WM_NULL;   // the application never sees it
        wchar_t name[64];
        std::swprintf(name, 64, L"GlimmoraHeapProbe.%ls.%lu", ValidateAllHeaps(nullptr) == 1 ? L"Valid" : L"Damaged",
                      ::GetCurrentProcessId());
        if (HANDLE done = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, name)) {
            ::SetEvent(done);
            ::CloseHandle(done);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
