// RegistryBackup: remembers one registry value (and which keys of its path existed) and puts
// it back as it was when the object goes, so tests may change prefix-wide settings.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

class RegistryBackup {
public:
    RegistryBackup(HKEY root, const std::wstring& keyPath, const std::wstring& valueName);
    ~RegistryBackup();
    RegistryBackup(const RegistryBackup&) = delete;
    RegistryBackup& operator=(const RegistryBackup&) = delete;

private:
    HKEY m_root;
    std::wstring m_keyPath;
    std::wstring m_valueName;
    std::wstring m_createdTop;   // the highest key of the path that did not exist
    bool m_keyExisted = false;
    bool m_valueExisted = false;
    DWORD m_type = 0;
    std::vector<BYTE> m_data;
};

// Small helpers over RegCreateKeyEx / RegSetValueEx / RegDeleteValue; true on success.
bool SetRegistryValue(HKEY root, const std::wstring& keyPath, const std::wstring& valueName, DWORD type,
                      const void* data, DWORD size);
bool SetRegistryDword(HKEY root, const std::wstring& keyPath, const std::wstring& valueName, DWORD value);
bool SetRegistryString(HKEY root, const std::wstring& keyPath, const std::wstring& valueName,
                       const std::wstring& value);
bool DeleteRegistryValue(HKEY root, const std::wstring& keyPath, const std::wstring& valueName);
bool DeleteRegistryTree(HKEY root, const std::wstring& keyPath);
bool RegistryKeyExists(HKEY root, const std::wstring& keyPath);

}  // namespace testing_support
