#include "CLogFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

// "MM/DD/YY HH:MM:SS\t" and "\r\n" around the text.
const size_t kPrefixLength = 18;
const size_t kMaxText = CLogFile::kLineBufferSize - 1 - kPrefixLength - 2;

bool FileExists(const wchar_t* pszPath) {
    return ::GetFileAttributesW(pszPath) != INVALID_FILE_ATTRIBUTES;
}

// Cuts a UTF-16 text so that its ANSI form fits cbMax bytes, without splitting a surrogate pair.
int ToAnsiCut(const wchar_t* pszText, char* pszOut, int cbMax) {
    int cch = static_cast<int>(wcslen(pszText));
    int cb = ::WideCharToMultiByte(CP_ACP, 0, pszText, cch, nullptr, 0, nullptr, nullptr);
    if (cb > cbMax) {
        // Every UTF-16 unit gives at least one byte, so dropping the excess in units is enough.
        cch -= cb - cbMax;
        if (cch > 0 && IS_HIGH_SURROGATE(pszText[cch - 1])) --cch;
    }
    if (cch <= 0) return 0;
    return ::WideCharToMultiByte(CP_ACP, 0, pszText, cch, pszOut, cbMax, nullptr, nullptr);
}

}  // namespace

CLogFile::CLogFile(const wchar_t* pszFileName, int nGenerations, int nMaxLevel) {
    m_hFile = INVALID_HANDLE_VALUE;
    Init(pszFileName, nGenerations, nMaxLevel);

    win::CriticalSectionLock lock(m_lock);
    m_hFile = ::CreateFileW(m_szPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size;
    if (::GetFileSizeEx(m_hFile, &size) && size.QuadPart > kMaxStartSize) Rotate(1);
    Close();
}

CLogFile::~CLogFile() {
    Close();
}

void CLogFile::Init(const wchar_t* pszFileName, int nGenerations, int nMaxLevel) {
    win::CriticalSectionLock lock(m_lock);
    Close();
    wchar_t szExe[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, szExe, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) szExe[MAX_PATH - 1] = 0;
    wchar_t* pSlash = wcsrchr(szExe, L'\\');
    if (pSlash) {
        pSlash[1] = 0;
        _snwprintf(m_szPath, MAX_PATH, L"%s%s", szExe, pszFileName);
    } else {
        _snwprintf(m_szPath, MAX_PATH, L"%s", pszFileName);
    }
    m_szPath[MAX_PATH - 1] = 0;
    m_nMaxLevel = nMaxLevel;
    m_nGenerations = nGenerations;
}

void CLogFile::WriteLine(int nLevel, const char* pszText) {
    if (m_nMaxLevel < nLevel) return;
    win::CriticalSectionLock lock(m_lock);
    AppendLocked(pszText);
}

void CLogFile::WriteLineW(int nLevel, const wchar_t* pszText) {
    if (m_nMaxLevel < nLevel) return;
    char szText[kLineBufferSize];
    int cb = ToAnsiCut(pszText, szText, kLineBufferSize - 1);
    szText[cb] = 0;
    win::CriticalSectionLock lock(m_lock);
    AppendLocked(szText);
}

void CLogFile::WriteFormat(int nLevel, const char* pszFormat, ...) {
    if (m_nMaxLevel < nLevel) return;
    char szText[kLineBufferSize] = {};
    va_list args;
    va_start(args, pszFormat);
    _vsnprintf(szText, kLineBufferSize, pszFormat, args);
    va_end(args);
    szText[kLineBufferSize - 1] = 0;
    WriteLine(nLevel, szText);
}

// Caller holds m_lock.
void CLogFile::AppendLocked(const char* pszText) {
    if (m_hFile == INVALID_HANDLE_VALUE) {
        m_hFile = ::CreateFileW(m_szPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_hFile == INVALID_HANDLE_VALUE) return;  // dropped; the next line tries again
    }
    // Seek before every line so other writers of the same file are not overwritten.
    LARGE_INTEGER zero = {};
    ::SetFilePointerEx(m_hFile, zero, nullptr, FILE_END);

    SYSTEMTIME st;
    ::GetLocalTime(&st);
    char szLine[kLineBufferSize];
    int n = _snprintf(szLine, kLineBufferSize, "%02u/%02u/%02u %02u:%02u:%02u\t", st.wMonth, st.wDay,
                      st.wYear % 100, st.wHour, st.wMinute, st.wSecond);
    size_t len = n > 0 ? static_cast<size_t>(n) : 0;
    size_t textLen = strnlen(pszText, kMaxText);
    memcpy(szLine + len, pszText, textLen);
    len += textLen;
    szLine[len++] = '\r';
    szLine[len++] = '\n';
    DWORD written = 0;
    ::WriteFile(m_hFile, szLine, static_cast<DWORD>(len), &written, nullptr);
}

void CLogFile::GenerationName(int n, wchar_t* pszName, size_t cchName) const {
    _snwprintf(pszName, cchName, L"%s%02d.log", m_szPath, n);
    pszName[cchName - 1] = 0;
}

BOOL CLogFile::Rotate(int nDepth) {
    win::CriticalSectionLock lock(m_lock);
    if (m_hFile != INVALID_HANDLE_VALUE) {
        if (!::CloseHandle(m_hFile)) return FALSE;
        m_hFile = INVALID_HANDLE_VALUE;
    }
    if (m_nGenerations <= 1) {
        if (FileExists(m_szPath)) ::DeleteFileW(m_szPath);
        return TRUE;
    }

    wchar_t szThis[MAX_PATH + 8];
    GenerationName(nDepth, szThis, MAX_PATH + 8);
    if (nDepth == m_nGenerations - 1) {
        if (FileExists(szThis)) ::DeleteFileW(szThis);
    } else if (FileExists(szThis)) {
        Rotate(nDepth + 1);
        wchar_t szNext[MAX_PATH + 8];
        GenerationName(nDepth + 1, szNext, MAX_PATH + 8);
        ::MoveFileW(szThis, szNext);
    }
    if (nDepth == 1) ::MoveFileW(m_szPath, szThis);
    return TRUE;
}

void CLogFile::Close() {
    win::CriticalSectionLock lock(m_lock);
    if (m_hFile != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
}
