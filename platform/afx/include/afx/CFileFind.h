// CFileFind: walks the files that match a name or pattern. FindFile starts the search;
// FindNextFile moves to the next match and returns nonzero while there is a match after it,
// so the last match is reached with a call that returns FALSE:
//     BOOL more = ff.FindFile(pattern);
//     while (more) { more = ff.FindNextFile(); use(ff.GetFileName()); }
//
// Threads: one object is used by one thread at a time.
#pragma once
#include "CObject.h"
#include "CString.h"

class CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind();
    ~CFileFind() override;

    // TRUE when at least one file matches (NULL means "*.*").
    virtual BOOL FindFile(LPCWSTR pstrName = nullptr, DWORD dwUnused = 0);
    virtual BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const { return m_strRoot; }
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsDots() const;
    BOOL MatchesMask(DWORD dwMask) const;

private:
    HANDLE m_hFind;
    WIN32_FIND_DATAW m_found;   // the current match, after FindNextFile
    WIN32_FIND_DATAW m_next;    // the match the next FindNextFile will return
    BOOL m_bHasCurrent;
    BOOL m_bHasNext;
    CString m_strRoot;          // folder of the pattern, with a trailing separator
};
