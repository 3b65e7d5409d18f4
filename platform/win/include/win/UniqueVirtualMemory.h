// UniqueVirtualMemory: owns a region obtained with VirtualAlloc and releases it (MEM_RELEASE)
// once.
#pragma once
#include <windows.h>

namespace win {

class UniqueVirtualMemory {
public:
    UniqueVirtualMemory() = default;
    explicit UniqueVirtualMemory(void* base) : m_base(base) {}
    ~UniqueVirtualMemory() { Reset(); }
    UniqueVirtualMemory(const UniqueVirtualMemory&) = delete;
    UniqueVirtualMemory& operator=(const UniqueVirtualMemory&) = delete;

    explicit operator bool() const { return m_base != nullptr; }
    void* Get() const { return m_base; }

    void Reset(void* base = nullptr) {
        if (m_base) ::VirtualFree(m_base, 0, MEM_RELEASE);
        m_base = base;
    }

private:
    void* m_base = nullptr;
};

}  // namespace win
