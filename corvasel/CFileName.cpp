// CFileName: splitting a path and asking the file system and the shell about it.
#include "CFileName.h"

#include <shellapi.h>

#include <cwchar>
#include <cwctype>

namespace {

// Copies [first, last) into the array when it fits with its terminator; otherwise empties it.
template <size_t N>
void SetPart(WCHAR (&part)[N], const WCHAR* first, const WCHAR* last) {
    const size_t n = static_cast<size_t>(last - first);
    if (n >= N) {
        part[0] = 0;
        return;
    }
    wmemcpy(part, first, n);
    part[n] = 0;
}

}  // namespace

CFileName::CFileName(CString strPath) : m_strPath(strPath), m_szDrive(), m_szDir(), m_szFName(), m_szExt() {}

CFileName::~CFileName() = default;

void CFileName::SetPath(CString strPath) {
    m_strPath = strPath;
}

void CFileName::Split() {
    const WCHAR* p = m_strPath.GetString();
    const WCHAR* end = p + m_strPath.GetLength();

    const WCHAR* dirStart = p;
    if (m_strPath.GetLength() >= 2 && p[1] == L':' && iswalpha(p[0])) dirStart = p + 2;
    SetPart(m_szDrive, p, dirStart);

    const WCHAR* nameStart = dirStart;
    for (const WCHAR* q = dirStart; q < end; ++q)
        if (*q == L'\\' || *q == L'/') nameStart = q + 1;
    SetPart(m_szDir, dirStart, nameStart);

    const WCHAR* dot = end;
    for (const WCHAR* q = nameStart; q < end; ++q)
        if (*q == L'.') dot = q;
    SetPart(m_szFName, nameStart, dot);
    SetPart(m_szExt, dot, end);
}

BOOL CFileName::Exists() {
    CString strCopy = m_strPath;
    if (!strCopy.IsEmpty() && strCopy.ReverseFind(L'\\') == strCopy.GetLength() - 1) {
        strCopy = strCopy.Left(strCopy.GetLength() - 1);
    }
    WIN32_FIND_DATAW fd;
    HANDLE hFind = ::FindFirstFileW(strCopy, &fd);
    if (hFind == INVALID_HANDLE_VALUE) return FALSE;
    ::FindClose(hFind);
    return TRUE;
}

CString CFileName::GetFileTitle() {
    Split();
    return CString(m_szFName);
}

CString CFileName::GetFileName() {
    Split();
    return CString(m_szFName) + m_szExt;
}

CString CFileName::GetDirectory() {
    Split();
    return CString(m_szDrive) + m_szDir;
}

CString CFileName::GetTypeName() {
    SHFILEINFOW info = {};
    if (!::SHGetFileInfoW(m_strPath, 0, &info, sizeof(info), SHGFI_TYPENAME)) return CString();
    return CString(info.szTypeName);
}
