#include "HeapCheck.h"

#include <windows.h>

#include <vector>

namespace testing_support {

bool ProcessHeapsValid() {
    std::vector<HANDLE> heaps(64);
    DWORD count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    if (count > heaps.size()) {
        heaps.resize(count);
        count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    }
    bool valid = true;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i) valid = ::HeapValidate(heaps[i], 0, nullptr) && valid;
    return valid;
}

}  // namespace testing_support
