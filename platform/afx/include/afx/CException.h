// CException and its small relatives: the framework throws exceptions as heap pointers
// (throw new ...), and a handler catches the pointer and calls Delete():
//     try { CFile::Remove(path); } catch (CFileException* e) { e->Delete(); }
// CMemoryException reports a memory block that cannot grow; CNotSupportedException a call
// that the object cannot carry out.
//
// Threads: an exception object belongs to the thread that caught it.
#pragma once
#include "CObject.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    // Frees a heap exception; an exception built on the stack (bAutoDelete FALSE) stays.
    void Delete();
    // A short text for the user; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;

protected:
    BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException() = default;
    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException() = default;
    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
