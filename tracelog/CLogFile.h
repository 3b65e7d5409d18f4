// CLogFile: the log file of one program. Lines are appended as
// "MM/DD/YY HH:MM:SS<TAB>text<CR><LF>" in the ANSI code page. An oversized log is rotated
// once, when the object is constructed.
//
// Threads: any thread may write; opening, seeking and writing a line, Rotate and Close run
// under the object's lock so every line lands whole.
#pragma once
#include <windows.h>

#include <win/CriticalSection.h>

class CLogFile {
public:
    // A log larger than this many bytes is rotated at construction.
    static const LONGLONG kMaxStartSize = 512000;
    static const int kLineBufferSize = 2000;

    CLogFile(const wchar_t* pszFileName, int nGenerations, int nMaxLevel);
    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    void Init(const wchar_t* pszFileName, int nGenerations, int nMaxLevel);
    void WriteLine(int nLevel, const char* pszText);
    void WriteLineW(int nLevel, const wchar_t* pszText);
    void WriteFormat(int nLevel, const char* pszFormat, ...);
    BOOL Rotate(int nDepth);
    void Close();

    const wchar_t* GetPath() const { return m_szPath; }

private:
    void GenerationName(int n, wchar_t* pszName, size_t cchName) const;
    void AppendLocked(const char* pszText);

    int m_nMaxLevel = 0;
    int m_nGenerations = 1;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    wchar_t m_szPath[MAX_PATH] = {};
    win::CriticalSection m_lock;
};
