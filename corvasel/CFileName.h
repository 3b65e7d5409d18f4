// CFileName: holds one path and answers questions about it: whether it exists, its name with
// or without extension, its drive and directory, and the shell's type name for it.
//
// Threads: an object is used by one thread at a time.
#pragma once
#include <afx/Afx.h>

class CFileName {
public:
    explicit CFileName(CString strPath);
    virtual ~CFileName();

    void SetPath(CString strPath);
    // TRUE when the held path names an existing file or folder; one trailing backslash is
    // ignored.
    BOOL Exists();
    CString GetFileTitle();
    CString GetFileName();
    CString GetDirectory();
    CString GetTypeName();

private:
    // Fills the four parts from the held path; a part that does not fit its array stays empty.
    void Split();

    CString m_strPath;
    WCHAR m_szDrive[3];
    WCHAR m_szDir[256];
    WCHAR m_szFName[256];
    WCHAR m_szExt[256];
};
