// UniqueRegKey: owns an open registry key and closes it once. Predefined root keys
// (HKEY_CURRENT_USER...) are never owned: hand out only keys from RegOpenKeyEx/RegCreateKeyEx.
#pragma once
#include <windows.h>

namespace win {

class UniqueRegKey {
public:
    UniqueRegKey() = default;
    explicit UniqueRegKey(HKEY key) : m_key(key) {}
    ~UniqueRegKey() { Reset(); }
    UniqueRegKey(const UniqueRegKey&) = delete;
    UniqueRegKey& operator=(const UniqueRegKey&) = delete;
    UniqueRegKey(UniqueRegKey&& other) noexcept : m_key(other.Release()) {}
    UniqueRegKey& operator=(UniqueRegKey&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    explicit operator bool() const { return m_key != nullptr; }
    HKEY Get() const { return m_key; }
    // For the out-parameter of RegOpenKeyEx and RegCreateKeyEx; closes a key held before.
    HKEY* Put() {
        Reset();
        return &m_key;
    }
    HKEY Release() {
        HKEY key = m_key;
        m_key = nullptr;
        return key;
    }
    void Reset(HKEY key = nullptr) {
        if (m_key) ::RegCloseKey(m_key);
        m_key = key;
    }

private:
    HKEY m_key = nullptr;
};

}  // namespace win
