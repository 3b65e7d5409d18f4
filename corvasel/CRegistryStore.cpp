// CRegistryStore: one open, one call, one close per operation.
#include "CRegistryStore.h"

#include <cstring>

#include <win/UniqueRegKey.h>

#include "ReadLe32.h"

namespace {

const DWORD kMaxStringChars = 254;   // WriteString's limit; ReadString reads as much

}  // namespace

CRegistryStore::CRegistryStore() : m_lLastError(0), m_hRootKey(HKEY_CURRENT_USER), m_bLazyWrite(TRUE) {}

CRegistryStore::~CRegistryStore() {
    Reset();
}

BOOL CRegistryStore::SetRootKey(HKEY hRootKey) {
    if (hRootKey != HKEY_CLASSES_ROOT && hRootKey != HKEY_CURRENT_USER && hRootKey != HKEY_LOCAL_MACHINE &&
        hRootKey != HKEY_USERS) {
        return FALSE;
    }
    m_hRootKey = hRootKey;
    return TRUE;
}

void CRegistryStore::Reset() {
    m_strKeyPath.Empty();
    m_hRootKey = HKEY_CURRENT_USER;
    m_bLazyWrite = TRUE;
}

void CRegistryStore::FlushIfNeeded(HKEY hKey) const {
    if (!m_bLazyWrite) ::RegFlushKey(hKey);
}

BOOL CRegistryStore::SetKey(CString strKeyPath, BOOL bCanCreate) {
    if (strKeyPath.IsEmpty()) {
        m_strKeyPath.Empty();   // the root itself
        return TRUE;
    }
    if (bCanCreate) return CreateKey(strKeyPath);
    win::UniqueRegKey key;
    m_lLastError = ::RegOpenKeyExW(m_hRootKey, strKeyPath, 0, KEY_ALL_ACCESS, key.Put());
    if (m_lLastError != ERROR_SUCCESS) return FALSE;
    m_strKeyPath = strKeyPath;
    FlushIfNeeded(key.Get());
    return TRUE;
}

BOOL CRegistryStore::CreateKey(CString strKeyPath) {
    win::UniqueRegKey key;
    if (::RegCreateKeyExW(m_hRootKey, strKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          key.Put(), nullptr) != ERROR_SUCCESS) {
        return FALSE;
    }
    m_strKeyPath = strKeyPath;
    FlushIfNeeded(key.Get());
    return TRUE;
}

BOOL CRegistryStore::KeyExists(CString strKeyPath, HKEY hRootKey) {
    win::UniqueRegKey key;
    return ::RegOpenKeyExW(hRootKey ? hRootKey : m_hRootKey, strKeyPath, 0, KEY_ALL_ACCESS, key.Put()) ==
           ERROR_SUCCESS;
}

BOOL CRegistryStore::DeleteKey(CString strKeyPath) {
    if (!KeyExists(strKeyPath, m_hRootKey)) return TRUE;
    return ::RegDeleteKeyW(m_hRootKey, strKeyPath) == ERROR_SUCCESS;
}

BOOL CRegistryStore::ValueExists(CString strName) {
    win::UniqueRegKey key;
    if (::RegOpenKeyExW(m_hRootKey, m_strKeyPath, 0, KEY_ALL_ACCESS, key.Put()) != ERROR_SUCCESS) return FALSE;
    return ::RegQueryValueExW(key.Get(), strName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

BOOL CRegistryStore::DeleteValue(CString strName) {
    win::UniqueRegKey key;
    if (::RegOpenKeyExW(m_hRootKey, m_strKeyPath, 0, KEY_SET_VALUE, key.Put()) != ERROR_SUCCESS) return FALSE;
    return ::RegDeleteValueW(key.Get(), strName) == ERROR_SUCCESS;
}

int CRegistryStore::GetSubKeyCount() {
    win::UniqueRegKey key;
    if (::RegOpenKeyExW(m_hRootKey, m_strKeyPath, 0, KEY_ALL_ACCESS, key.Put()) != ERROR_SUCCESS) return -1;
    DWORD n = 0;
    if (::RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr) != ERROR_SUCCESS) {
        return -1;
    }
    return static_cast<int>(n);
}

int CRegistryStore::GetValueCount() {
    win::UniqueRegKey key;
    if (::RegOpenKeyExW(m_hRootKey, m_strKeyPath, 0, KEY_ALL_ACCESS, key.Put()) != ERROR_SUCCESS) return -1;
    DWORD n = 0;
    if (::RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &n, nullptr, nullptr,
                           nullptr, nullptr) != ERROR_SUCCESS) {
        return -1;
    }
    return static_cast<int>(n);
}

int CRegistryStore::GetValueSize(CString strName) {
    win::UniqueRegKey key;
    if (::RegOpenKeyExW(m_hRootKey, m_strKeyPath, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) return -1;
    DWORD cb = 0;
    if (::RegQueryValueExW(key.Get(), strName, nullptr, nullptr, nullptr, &cb) != ERROR_SUCCESS) return -1;
    return static_cast<int>(cb);
}

DWORD CRegistryStore::GetValueType(CString strName) {
    win::UniqueRegKey key;
    m_lLastError = ::RegOpenKeyExW(m_hRootKey, m_strKeyPath, 0, KEY_QUERY_VALUE, key.Put());
    if (m_lLastError != ERROR_SUCCESS) return 0;
    DWORD type = 0;
    m_lLastError = ::RegQueryValueExW(key.Get(), strName, nullptr, &type, nullptr, nullptr);
    return m_lLastError == ERROR_SUCCESS ? type : 0;
}

int CRegistryStore::ReadRaw(const CString& strName, void* pData, DWORD cbMax) {
    win::UniqueRegKey key;
    if (::RegOpenKeyExW(m_hRootKey, m_strKeyPath, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return -1;
    DWORD cb = cbMax;
    // A value longer than cbMax fails here (ERROR_MORE_DATA) and gives the caller's default.
    if (::RegQueryValueExW(key.Get(), strName, nullptr, nullptr, static_cast<BYTE*>(pData), &cb) != ERROR_SUCCESS) {
        return -1;
    }
    return static_cast<int>(cb);
}

int CRegistryStore::ReadInt(CString strName, int nDefault) {
    BYTE data[4] = {};
    if (ReadRaw(strName, data, sizeof(data)) < 0) return nDefault;
    return static_cast<int>(ReadLe32(data));
}

DWORD CRegistryStore::ReadDword(CString strName, DWORD dwDefault) {
    return static_cast<DWORD>(ReadInt(strName, static_cast<int>(dwDefault)));
}

double CRegistryStore::ReadDouble(CString strName, double dDefault) {
    BYTE data[8] = {};
    if (ReadRaw(strName, data, sizeof(data)) < 0) return dDefault;
    double d;
    memcpy(&d, data, sizeof(d));
    return d;
}

CRegistryStore::Binary12 CRegistryStore::ReadBinary12(CString strName, Binary12 defaultValue) {
    Binary12 value = {};
    if (ReadRaw(strName, value.bytes, sizeof(value.bytes)) < 0) return defaultValue;
    return value;
}

BOOL CRegistryStore::ReadBinary8(CString strName, BYTE* pBuffer) {
    return ReadRaw(strName, pBuffer, 8) >= 0;
}

BOOL CRegistryStore::ReadBinary16(CString strName, BYTE* pBuffer) {
    return ReadRaw(strName, pBuffer, 16) >= 0;
}

BOOL CRegistryStore::ReadFont(CString strName, CFont* pFont) {
    LOGFONTW lf = {};
    if (!pFont || ReadRaw(strName, &lf, sizeof(lf)) < 0) return FALSE;
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    HFONT hFont = ::CreateFontIndirectW(&lf);
    if (!hFont) return FALSE;
    pFont->DeleteObject();
    pFont->Attach(hFont);
    return TRUE;
}

CString CRegistryStore::ReadString(CString strName, CString strDefault) {
    const DWORD type = GetValueType(strName);
    if (type != REG_SZ && type != REG_EXPAND_SZ) return strDefault;
    win::UniqueRegKey key;
    m_lLastError = ::RegOpenKeyExW(m_hRootKey, m_strKeyPath, 0, KEY_READ, key.Put());
    if (m_lLastError != ERROR_SUCCESS) return strDefault;
    WCHAR szText[kMaxStringChars + 2] = {};
    DWORD cb = (kMaxStringChars + 1) * sizeof(WCHAR);
    m_lLastError = ::RegQueryValueExW(key.Get(), strName, nullptr, nullptr, reinterpret_cast<BYTE*>(szText), &cb);
    if (m_lLastError != ERROR_SUCCESS) return strDefault;
    szText[cb / sizeof(WCHAR)] = 0;   // a stored text without its terminator ends with its data
    return CString(szText);
}

BOOL CRegistryStore::WriteRaw(const CString& strName, DWORD dwType, const void* pData, DWORD cbData) {
    // The key is not created: writing into a missing key fails.
    win::UniqueRegKey key;
    if (::RegOpenKeyExW(m_hRootKey, m_strKeyPath, 0, KEY_WRITE, key.Put()) != ERROR_SUCCESS) return FALSE;
    const LONG result = ::RegSetValueExW(key.Get(), strName, 0, dwType, static_cast<const BYTE*>(pData), cbData);
    FlushIfNeeded(key.Get());
    return result == ERROR_SUCCESS;
}

BOOL CRegistryStore::WriteDword(CString strName, DWORD dwValue) {
    return WriteRaw(strName, REG_DWORD, &dwValue, sizeof(dwValue));
}

BOOL CRegistryStore::WriteBinaryInt(CString strName, int nValue) {
    const DWORD v = static_cast<DWORD>(nValue);
    const BYTE data[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                          static_cast<BYTE>(v >> 24)};
    return WriteRaw(strName, REG_BINARY, data, sizeof(data));
}

BOOL CRegistryStore::WriteDouble(CString strName, double dValue) {
    return WriteRaw(strName, REG_BINARY, &dValue, sizeof(dValue));
}

BOOL CRegistryStore::WriteBinary12(CString strName, Binary12 value) {
    return WriteRaw(strName, REG_BINARY, value.bytes, sizeof(value.bytes));
}

BOOL CRegistryStore::WriteBinary8(CString strName, const BYTE* pBuffer) {
    return pBuffer && WriteRaw(strName, REG_BINARY, pBuffer, 8);
}

BOOL CRegistryStore::WriteBinary16(CString strName, const BYTE* pBuffer) {
    return pBuffer && WriteRaw(strName, REG_BINARY, pBuffer, 16);
}

BOOL CRegistryStore::WriteFont(CString strName, CFont* pFont) {
    LOGFONTW lf = {};
    if (!pFont || pFont->GetLogFont(&lf) != static_cast<int>(sizeof(lf))) return FALSE;
    return WriteRaw(strName, REG_BINARY, &lf, sizeof(lf));
}

BOOL CRegistryStore::WriteString(CString strName, CString strValue) {
    if (strValue.GetLength() > static_cast<int>(kMaxStringChars)) return FALSE;
    return WriteRaw(strName, REG_SZ, strValue.GetString(),
                    static_cast<DWORD>((strValue.GetLength() + 1) * sizeof(WCHAR)));
}
