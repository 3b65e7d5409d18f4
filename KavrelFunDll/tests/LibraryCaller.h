// LibraryCaller: the camera function library as a program outside the build would use it:
// loaded by file name from the test program's folder (where the build delivers it, as it does
// for corvasel.exe), its exports looked up by name and called as cdecl functions declared from
// the published table, not from the library's own header. Frees the library when it goes.
// Test thread only.
#pragma once

#include <windows.h>

#include <string>

#include <win/UniqueModule.h>

namespace kavrel_test {

class LibraryCaller {
public:
    using NoArgs = int(__cdecl*)();
    using RegisterGet = int(__cdecl*)(BYTE bus, WORD reg, DWORD reserved, WORD* value, BYTE width);
    using RegisterSet = int(__cdecl*)(BYTE bus, WORD reg, DWORD reserved, WORD value, BYTE width);
    using TextGet = int(__cdecl*)(DWORD reserved, char* text);
    using VersionGet = int(__cdecl*)(DWORD reserved, BYTE* version);
    using EepromGet = int(__cdecl*)(WORD address, WORD count, BYTE* buffer);
    using EepromSet = int(__cdecl*)(WORD address, WORD count, const BYTE* bytes);
    using FrequencyGet = int(__cdecl*)(LONG* frequency);
    using FrequencySet = int(__cdecl*)(LONG frequency);
    using AreaFrequencyGet = int(__cdecl*)(int* frequency);
    using ManufacturerGet = int(__cdecl*)(int* count, char* text);
    using ManufacturerSet = int(__cdecl*)(int count, const char* text);

    // The fourteen exports in ordinal order (1 to 14).
    static const char* const kExportNames[14];

    explicit LibraryCaller(const std::wstring& fileName = L"glint_a.dll");
    ~LibraryCaller();
    LibraryCaller(const LibraryCaller&) = delete;
    LibraryCaller& operator=(const LibraryCaller&) = delete;

    // False with the reason when the library or one of its exports is missing.
    bool Ready(std::string* why) const;
    HMODULE Module() const { return m_module.Get(); }
    FARPROC ByName(const char* name) const;
    FARPROC ByOrdinal(WORD ordinal) const;

    NoArgs Initialize_DriverInterface = nullptr;
    NoArgs UnInitialize_DriverInterface = nullptr;
    RegisterGet GetSensorRegister = nullptr;
    RegisterSet SetSensorRegister = nullptr;
    TextGet GetSerialNumber = nullptr;
    VersionGet GetFWVersion = nullptr;
    EepromGet GetEEPROMRegister = nullptr;
    EepromSet SetEEPROMRegister = nullptr;
    FrequencyGet GetPowerLineFrequency = nullptr;
    FrequencySet SetPowerLineFrequency = nullptr;
    AreaFrequencyGet GetAreaCodeFrequency = nullptr;
    ManufacturerGet GetManufacturer = nullptr;
    ManufacturerSet SetManufacturer = nullptr;
    NoArgs GetSensorVersion = nullptr;

private:
    template <class Fn>
    void Bind(Fn* fn, const char* name) {
        *fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(ByName(name)));
    }

    win::UniqueModule m_module;
    std::string m_loadError;
};

}  // namespace kavrel_test
