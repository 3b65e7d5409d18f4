// CArchive: unbuffered pass-through to its file.
#include "afx/CArchive.h"

CArchive::CArchive(CFile* pFile, UINT nMode) : m_pFile(pFile), m_nMode(nMode) {}

CArchive::~CArchive() {
    m_pFile = nullptr;
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    return m_pFile ? m_pFile->Read(lpBuf, nMax) : 0;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (m_pFile) m_pFile->Write(lpBuf, nMax);
}

void CArchive::Flush() {
    if (m_pFile && IsStoring() && !(m_nMode & bNoFlushOnDelete)) m_pFile->Flush();
}

void CArchive::Close() {
    Flush();
    m_pFile = nullptr;
}
