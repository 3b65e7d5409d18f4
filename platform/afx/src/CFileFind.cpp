// CFileFind over FindFirstFileW / FindNextFileW, one match ahead of the caller.
#include "afx/CFileFind.h"

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::CFileFind() : m_hFind(INVALID_HANDLE_VALUE), m_found(), m_next(), m_bHasCurrent(FALSE), m_bHasNext(FALSE) {}

CFileFind::~CFileFind() {
    Close();
}

void CFileFind::Close() {
    if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHasCurrent = FALSE;
    m_bHasNext = FALSE;
}

BOOL CFileFind::FindFile(LPCWSTR pstrName, DWORD) {
    Close();
    CString pattern(pstrName ? pstrName : L"*.*");
    m_hFind = ::FindFirstFileW(pattern, &m_next);
    if (m_hFind == INVALID_HANDLE_VALUE) return FALSE;
    m_bHasNext = TRUE;

    int slash = pattern.ReverseFind(L'\\');
    int fwd = pattern.ReverseFind(L'/');
    if (fwd > slash) slash = fwd;
    if (slash < 0 && pattern.GetLength() >= 2 && pattern[1] == L':') slash = 1;
    m_strRoot = pattern.Left(slash + 1);
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (!m_bHasNext) return FALSE;
    m_found = m_next;
    m_bHasCurrent = TRUE;
    m_bHasNext = ::FindNextFileW(m_hFind, &m_next);
    return m_bHasNext;
}

CString CFileFind::GetFileName() const {
    return m_bHasCurrent ? CString(m_found.cFileName) : CString();
}

CString CFileFind::GetFilePath() const {
    return m_bHasCurrent ? m_strRoot + m_found.cFileName : CString();
}

CString CFileFind::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}

ULONGLONG CFileFind::GetLength() const {
    if (!m_bHasCurrent) return 0;
    return (static_cast<ULONGLONG>(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const {
    if (!m_bHasCurrent || !pTimeStamp) return FALSE;
    *pTimeStamp = m_found.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::IsDots() const {
    if (!m_bHasCurrent || !IsDirectory()) return FALSE;
    const wchar_t* n = m_found.cFileName;
    return (n[0] == L'.' && n[1] == 0) || (n[0] == L'.' && n[1] == L'.' && n[2] == 0);
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
    return m_bHasCurrent && (m_found.dwFileAttributes & dwMask) != 0;
}
