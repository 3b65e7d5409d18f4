#include "RegistryHardwareState.h"

#include <win/UniqueRegKey.h>

#include "TestbedIds.h"

namespace testbed {

RegistryHardwareState::RegistryHardwareState(HKEY root, std::wstring keyPath)
    : m_root(root), m_keyPath(std::move(keyPath)) {}

bool RegistryHardwareState::Load(const std::wstring& name, void* data, size_t size) {
    win::UniqueRegKey key;
    if (::RegOpenKeyExW(m_root, m_keyPath.c_str(), 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) return false;
    DWORD type = 0;
    DWORD got = static_cast<DWORD>(size);
    // A value of another size or type is not this device's: the default applies.
    LSTATUS status = ::RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, static_cast<BYTE*>(data), &got);
    return status == ERROR_SUCCESS && type == REG_BINARY && got == size;
}

bool RegistryHardwareState::Store(const std::wstring& name, const void* data, size_t size) {
    win::UniqueRegKey key;
    if (::RegCreateKeyExW(m_root, m_keyPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    return ::RegSetValueExW(key.Get(), name.c_str(), 0, REG_BINARY, static_cast<const BYTE*>(data),
                            static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

std::wstring RegistryHardwareState::KeyPathFor(const std::wstring& hardwareKey) {
    return std::wstring(kHardwareStateKey) + L"\\" + hardwareKey;
}

bool RegistryHardwareState::ResetAll() {
    LSTATUS status = ::RegDeleteTreeW(HKEY_CURRENT_USER, kHardwareStateKey);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace testbed
