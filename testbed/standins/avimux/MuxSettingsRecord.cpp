#include "MuxSettingsRecord.h"

#include <string>

#include <win/UniqueRegKey.h>

namespace standins {

namespace {

std::wstring ValueName(DWORD processId) {
    return L"Process " + std::to_wstring(processId);
}

}  // namespace

bool MuxSettingsRecord::Write() const {
    // The parent stays a lasting key (the cameras' state lives under it); only the records go
    // with the session.
    win::UniqueRegKey parent, key;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Glimmora Testbed", 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_CREATE_SUB_KEY, nullptr, parent.Put(), nullptr) != ERROR_SUCCESS ||
        ::RegCreateKeyExW(parent.Get(), L"AVI Mux", 0, nullptr, REG_OPTION_VOLATILE, KEY_SET_VALUE, nullptr, key.Put(),
                          nullptr) != ERROR_SUCCESS)
        return false;
    return ::RegSetValueExW(key.Get(), ValueName(::GetCurrentProcessId()).c_str(), 0, REG_BINARY,
                            reinterpret_cast<const BYTE*>(this), sizeof(*this)) == ERROR_SUCCESS;
}

bool MuxSettingsRecord::ReadFor(DWORD processId, MuxSettingsRecord* record) {
    if (!record) return false;
    DWORD type = 0, size = sizeof(*record);
    return ::RegGetValueW(HKEY_CURRENT_USER, kKey, ValueName(processId).c_str(), RRF_RT_REG_BINARY, &type, record,
                          &size) == ERROR_SUCCESS &&
           size == sizeof(*record);
}

bool MuxSettingsRecord::ForgetFor(DWORD processId) {
    win::UniqueRegKey key;
    const LONG open = ::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, key.Put());
    if (open == ERROR_FILE_NOT_FOUND) return true;
    if (open != ERROR_SUCCESS) return false;
    const LONG del = ::RegDeleteValueW(key.Get(), ValueName(processId).c_str());
    return del == ERROR_SUCCESS || del == ERROR_FILE_NOT_FOUND;
}

}  // namespace standins
