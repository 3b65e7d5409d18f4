// UniqueModule: owns a module handle from LoadLibrary and frees it once.
#pragma once
#include <windows.h>

namespace win {

class UniqueModule {
public:
    UniqueModule() = default;
    explicit UniqueModule(HMODULE h) : m_h(h) {}
    ~UniqueModule() { Reset(); }
    UniqueModule(const UniqueModule&) = delete;
    UniqueModule& operator=(const UniqueModule&) = delete;

    HMODULE Get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    void Reset(HMODULE h = nullptr) {
        if (m_h) ::FreeLibrary(m_h);
        m_h = h;
    }

private:
    HMODULE m_h = nullptr;
};

}  // namespace win
