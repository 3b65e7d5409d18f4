// UniqueRegKey: owns an open registry key and closes it once.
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
    // Closes what is held; the address to receive a new key.
    HKEY* Receive() {
        Reset();
        return &m_h;
    }
    void Reset(HKEY h = nullptr) {
        if (m_h) ::RegCloseKey(m_h);
        m_h = h;
    }

private:
    HKEY m_h = nullptr;
};

}  // namespace win
