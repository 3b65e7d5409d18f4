// CRegistryStore: a small wrapper around the registry. The object remembers a root key and a
// current key path; each operation opens what it needs, makes one registry call and closes the
// key again, so no handle stays open. Failures come back as FALSE, -1, 0 or the caller's
// default; nothing is thrown, shown or logged.
//
// Threads: an object is used on the thread that made it (normally as a local variable).
#pragma once
#include <afx/Afx.h>

class CRegistryStore {
public:
    // A 12-byte value read and written whole.
    struct Binary12 {
        BYTE bytes[12];
    };

    CRegistryStore();
    ~CRegistryStore();
    CRegistryStore(const CRegistryStore&) = delete;
    CRegistryStore& operator=(const CRegistryStore&) = delete;

    BOOL SetRootKey(HKEY hRootKey);
    void Reset();
    BOOL SetKey(CString strKeyPath, BOOL bCanCreate);
    BOOL CreateKey(CString strKeyPath);
    BOOL DeleteKey(CString strKeyPath);
    BOOL KeyExists(CString strKeyPath, HKEY hRootKey = nullptr);
    BOOL ValueExists(CString strName);
    BOOL DeleteValue(CString strName);
    int GetSubKeyCount();
    int GetValueCount();
    int GetValueSize(CString strName);
    DWORD GetValueType(CString strName);

    int ReadInt(CString strName, int nDefault);
    DWORD ReadDword(CString strName, DWORD dwDefault);
    double ReadDouble(CString strName, double dDefault);
    Binary12 ReadBinary12(CString strName, Binary12 defaultValue);
    BOOL ReadBinary8(CString strName, BYTE* pBuffer);
    BOOL ReadBinary16(CString strName, BYTE* pBuffer);
    BOOL ReadFont(CString strName, CFont* pFont);
    CString ReadString(CString strName, CString strDefault);

    BOOL WriteDword(CString strName, DWORD dwValue);
    BOOL WriteBinaryInt(CString strName, int nValue);
    BOOL WriteDouble(CString strName, double dValue);
    BOOL WriteBinary12(CString strName, Binary12 value);
    BOOL WriteBinary8(CString strName, const BYTE* pBuffer);
    BOOL WriteBinary16(CString strName, const BYTE* pBuffer);
    BOOL WriteFont(CString strName, CFont* pFont);
    BOOL WriteString(CString strName, CString strValue);

    LONG GetLastError() const { return m_lLastError; }
    CString GetKeyPath() const { return m_strKeyPath; }
    HKEY GetRootKey() const { return m_hRootKey; }

private:
    // Reads a value of at most cbMax bytes into pData; the size read, or -1.
    int ReadRaw(const CString& strName, void* pData, DWORD cbMax);
    BOOL WriteRaw(const CString& strName, DWORD dwType, const void* pData, DWORD cbData);
    void FlushIfNeeded(HKEY hKey) const;

    LONG m_lLastError;
    HKEY m_hRootKey;
    BOOL m_bLazyWrite;
    CString m_strKeyPath;
};
