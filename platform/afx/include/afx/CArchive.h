// CArchive: the direction (loading or storing) and the file of a serialisation. This archive
// keeps no buffer of its own: Read and Write go straight to the file, so GetFile is always in
// step with what was read or written.
//
// Threads: one object is used by one thread at a time.
#pragma once
#include "CFile.h"

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    void Abort() { m_pFile = nullptr; }

private:
    CFile* m_pFile;
    UINT m_nMode;
};
