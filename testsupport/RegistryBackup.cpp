// RegistryBackup and the registry helpers of the tests.
#include "RegistryBackup.h"

#include <win/UniqueRegKey.h>

namespace testing_support {

RegistryBackup::RegistryBackup(HKEY root, const std::wstring& keyPath, const std::wstring& valueName)
    : m_root(root), m_keyPath(keyPath), m_valueName(valueName) {
    win::UniqueRegKey key;
    if (::RegOpenKeyExW(root, keyPath.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
        // The highest missing key of the path goes again, with whatever a test put below it.
        m_createdTop = keyPath;
        for (size_t slash = keyPath.rfind(L'\\'); slash != std::wstring::npos; slash = keyPath.rfind(L'\\', slash - 1)) {
            const std::wstring parent = keyPath.substr(0, slash);
            if (RegistryKeyExists(root, parent)) break;
            m_createdTop = parent;
            if (slash == 0) break;
        }
        return;
    }
    m_keyExisted = true;
    DWORD size = 0;
    if (::RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &m_type, nullptr, &size) != ERROR_SUCCESS) return;
    m_data.resize(size);
    if (::RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &m_type, m_data.data(), &size) == ERROR_SUCCESS) {
        m_data.resize(size);
        m_valueExisted = true;
    }
}

RegistryBackup::~RegistryBackup() {
    if (m_valueExisted) {
        SetRegistryValue(m_root, m_keyPath, m_valueName, m_type, m_data.data(), static_cast<DWORD>(m_data.size()));
    } else if (m_keyExisted) {
        DeleteRegistryValue(m_root, m_keyPath, m_valueName);
    } else {
        DeleteRegistryTree(m_root, m_createdTop);
    }
}

bool SetRegistryValue(HKEY root, const std::wstring& keyPath, const std::wstring& valueName, DWORD type,
                      const void* data, DWORD size) {
    win::UniqueRegKey key;
    if (::RegCreateKeyExW(root, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Put(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    return ::RegSetValueExW(key.Get(), valueName.c_str(), 0, type, static_cast<const BYTE*>(data), size) ==
           ERROR_SUCCESS;
}

bool SetRegistryDword(HKEY root, const std::wstring& keyPath, const std::wstring& valueName, DWORD value) {
    return SetRegistryValue(root, keyPath, valueName, REG_DWORD, &value, sizeof(value));
}

bool SetRegistryString(HKEY root, const std::wstring& keyPath, const std::wstring& valueName,
                       const std::wstring& value) {
    return SetRegistryValue(root, keyPath, valueName, REG_SZ, value.c_str(),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

bool DeleteRegistryValue(HKEY root, const std::wstring& keyPath, const std::wstring& valueName) {
    win::UniqueRegKey key;
    if (::RegOpenKeyExW(root, keyPath.c_str(), 0, KEY_SET_VALUE, key.Put()) != ERROR_SUCCESS) return false;
    return ::RegDeleteValueW(key.Get(), valueName.c_str()) == ERROR_SUCCESS;
}

bool DeleteRegistryTree(HKEY root, const std::wstring& keyPath) {
    LONG r = ::RegDeleteTreeW(root, keyPath.c_str());
    if (r == ERROR_SUCCESS) r = ::RegDeleteKeyW(root, keyPath.c_str());
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

bool RegistryKeyExists(HKEY root, const std::wstring& keyPath) {
    win::UniqueRegKey key;
    return ::RegOpenKeyExW(root, keyPath.c_str(), 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
}

}  // namespace testing_support
