// UniqueRegKey: owns an open registry key and closes it once. Predefined root keys are never
// closed.
#pragma once
#include <windows.h>

namespace win {

class UniqueRegKey {
public:
    UniqueRegKey() = default;
    explicit UniqueRegKey(HKEY h) : m_h(h) {}
    ~UniqueRegKey() { Reset(); }
    UniqueRegKey(const UniqueRegKey&) = delete;
    UniqueRegKey& operator=(const UniqueRegKey&) = delete;

    HKEY Get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    // For the out parameter of RegOpenKeyEx / RegCreateKeyEx; closes what was held.
    HKEY* Put() {
        Reset();
        return &m_h;
    }
    void Reset(HKEY h = nullptr) {
        if (m_h && !IsPredefined(m_h)) ::RegCloseKey(m_h);
        m_h = h;
    }

private:
    static bool IsPredefined(HKEY h) {
        return h == HKEY_CLASSES_ROOT || h == HKEY_CURRENT_USER || h == HKEY_LOCAL_MACHINE || h == HKEY_USERS ||
               h == HKEY_PERFORMANCE_DATA || h == HKEY_CURRENT_CONFIG || h == HKEY_DYN_DATA;
    }
    HKEY m_h = nullptr;
};

}  // namespace win
