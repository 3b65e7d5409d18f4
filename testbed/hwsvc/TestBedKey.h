// TestBedKey: the registry key through which tests steer and observe the stand-in driver,
// HKLM\Software\GlimmoraTestBed\hwsvc (subkey Bios holds the simulated BIOS table). Called at
// PASSIVE_LEVEL from DriverEntry and the device-control dispatch; every call opens and closes
// the key, so a test's changes take effect at the next request.
#pragma once
#include <ntddk.h>

namespace testbed {

enum class KeyAccess { Read, Create };
enum class ValueState { Missing, Present, Invalid };

// Owns an open registry key handle (kernel handle).
class TestBedKey {
public:
    // subKey: nullptr for the driver's own key, or a name below it (for example L"Bios").
    TestBedKey(const wchar_t* subKey, KeyAccess access);
    ~TestBedKey();
    TestBedKey(const TestBedKey&) = delete;
    TestBedKey& operator=(const TestBedKey&) = delete;

    bool IsOpen() const { return m_key != nullptr; }
    bool ReadDword(const wchar_t* name, ULONG* value) const;
    // Copies a REG_SZ value into text (cchText characters, always terminated). Invalid: the
    // value exists but is not a string or does not fit.
    ValueState ReadString(const wchar_t* name, wchar_t* text, ULONG cchText) const;
    void WriteDword(const wchar_t* name, ULONG value) const;
    void WriteBinary(const wchar_t* name, const void* data, ULONG size) const;

private:
    HANDLE m_key = nullptr;
};

}  // namespace testbed
