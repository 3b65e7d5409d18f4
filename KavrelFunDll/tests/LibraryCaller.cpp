#include "LibraryCaller.h"

#include "FileUtil.h"

namespace kavrel_test {

const char* const LibraryCaller::kExportNames[14] = {
    "Initialize_DriverInterface", "UnInitialize_DriverInterface", "GetSensorRegister", "SetSensorRegister",
    "GetSerialNumber",            "GetFWVersion",                 "GetEEPROMRegister", "SetEEPROMRegister",
    "GetPowerLineFrequency",      "SetPowerLineFrequency",        "GetAreaCodeFrequency", "GetManufacturer",
    "SetManufacturer",            "GetSensorVersion",
};

LibraryCaller::LibraryCaller(const std::wstring& fileName) {
    const std::wstring path = testing_support::ExeFolder() + fileName;
    m_module.Reset(::LoadLibraryW(path.c_str()));
    if (!m_module) {
        m_loadError = "LoadLibrary(" + testing_support::Narrow(path) + ") failed, error " +
                      std::to_string(::GetLastError());
        return;
    }
    Bind(&Initialize_DriverInterface, "Initialize_DriverInterface");
    Bind(&UnInitialize_DriverInterface, "UnInitialize_DriverInterface");
    Bind(&GetSensorRegister, "GetSensorRegister");
    Bind(&SetSensorRegister, "SetSensorRegister");
    Bind(&GetSerialNumber, "GetSerialNumber");
    Bind(&GetFWVersion, "GetFWVersion");
    Bind(&GetEEPROMRegister, "GetEEPROMRegister");
    Bind(&SetEEPROMRegister, "SetEEPROMRegister");
    Bind(&GetPowerLineFrequency, "GetPowerLineFrequency");
    Bind(&SetPowerLineFrequency, "SetPowerLineFrequency");
    Bind(&GetAreaCodeFrequency, "GetAreaCodeFrequency");
    Bind(&GetManufacturer, "GetManufacturer");
    Bind(&SetManufacturer, "SetManufacturer");
    Bind(&GetSensorVersion, "GetSensorVersion");
}

LibraryCaller::~LibraryCaller() = default;

bool LibraryCaller::Ready(std::string* why) const {
    if (!m_module) {
        *why = m_loadError;
        return false;
    }
    for (const char* name : kExportNames) {
        if (!ByName(name)) {
            *why = std::string("no export ") + name;
            return false;
        }
    }
    return true;
}

FARPROC LibraryCaller::ByName(const char* name) const {
    return m_module ? ::GetProcAddress(m_module.Get(), name) : nullptr;
}

FARPROC LibraryCaller::ByOrdinal(WORD ordinal) const {
    return m_module ? ::GetProcAddress(m_module.Get(), MAKEINTRESOURCEA(ordinal)) : nullptr;
}

}  // namespace kavrel_test
