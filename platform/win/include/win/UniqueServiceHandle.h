// UniqueServiceHandle: owns a service control manager or service handle (SC_HANDLE) and
// closes it once.
#pragma once
#include <windows.h>

namespace win {

class UniqueServiceHandle {
public:
    UniqueServiceHandle() = default;
    explicit UniqueServiceHandle(SC_HANDLE h) : m_h(h) {}
    ~UniqueServiceHandle() { Reset(); }
    UniqueServiceHandle(const UniqueServiceHandle&) = delete;
    UniqueServiceHandle& operator=(const UniqueServiceHandle&) = delete;
    UniqueServiceHandle(UniqueServiceHandle&& other) noexcept : m_h(other.Release()) {}
    UniqueServiceHandle& operator=(UniqueServiceHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    explicit operator bool() const { return m_h != nullptr; }
    SC_HANDLE Get() const { return m_h; }

    SC_HANDLE Release() {
        SC_HANDLE h = m_h;
        m_h = nullptr;
        return h;
    }
    void Reset(SC_HANDLE h = nullptr) {
        if (m_h) ::CloseServiceHandle(m_h);
        m_h = h;
    }

private:
    SC_HANDLE m_h = nullptr;
};

}  // namespace win
