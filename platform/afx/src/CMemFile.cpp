// CMemFile and CSharedFile.
#include "afx/CMemFile.h"

#include <cstdlib>
#include <cstring>

#include "afx/CSharedFile.h"

IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : CMemFile(nGrowBytes) {
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
    if (m_lpBuffer) Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    Close();
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = nBufferSize;
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_lpBuffer = lpBuffer;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = m_nBufferSize = m_nPosition = 0;
    return p;
}

BOOL CMemFile::Open(LPCWSTR, UINT, CFileException*) {
    AfxThrowNotSupportedException();
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0 || m_nPosition >= m_nFileSize) return 0;
    SIZE_T available = m_nFileSize - m_nPosition;
    UINT n = available < nCount ? static_cast<UINT>(available) : nCount;
    memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    if (m_nPosition > static_cast<SIZE_T>(-1) - nCount) AfxThrowFileException(CFileException::diskFull);
    const SIZE_T newPos = m_nPosition + nCount;
    if (newPos > m_nBufferSize) GrowFile(newPos);
    memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = newPos;
    if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
    LONGLONG base = nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                                     : (nFrom == end ? static_cast<LONGLONG>(m_nFileSize) : 0);
    LONGLONG pos = base + lOff;
    if (pos < 0 || static_cast<ULONGLONG>(pos) > static_cast<SIZE_T>(-1))
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = static_cast<SIZE_T>(pos);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
    if (dwNewLen > static_cast<SIZE_T>(-1)) AfxThrowMemoryException();
    SIZE_T n = static_cast<SIZE_T>(dwNewLen);
    if (n > m_nBufferSize) GrowFile(n);
    if (n < m_nPosition) m_nPosition = n;
    m_nFileSize = n;
}

void CMemFile::Close() {
    if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
}

BYTE* CMemFile::Alloc(SIZE_T nBytes) {
    return static_cast<BYTE*>(malloc(nBytes));
}

BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes) {
    return static_cast<BYTE*>(realloc(lpMem, nBytes));
}

void CMemFile::Free(BYTE* lpMem) {
    free(lpMem);
}

void CMemFile::GrowFile(SIZE_T dwNewLen) {
    if (dwNewLen <= m_nBufferSize) return;
    if (m_nGrowBytes == 0) AfxThrowMemoryException();
    SIZE_T newSize = m_nBufferSize;
    while (newSize < dwNewLen) {
        if (newSize > static_cast<SIZE_T>(-1) - m_nGrowBytes) AfxThrowMemoryException();
        newSize += m_nGrowBytes;
    }
    BYTE* p = m_lpBuffer ? Realloc(m_lpBuffer, newSize) : Alloc(newSize);
    if (!p) AfxThrowMemoryException();
    m_lpBuffer = p;
    m_nBufferSize = newSize;
}

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes)
    : CMemFile(nGrowBytes), m_nAllocFlags(nAllocFlags), m_hGlobalMemory(nullptr), m_bAllowGrow(TRUE) {}

CSharedFile::~CSharedFile() {
    // Here, not in ~CMemFile: the block must be freed by this class's Free.
    if (m_lpBuffer) Close();
}

HGLOBAL CSharedFile::Detach() {
    HGLOBAL h = m_hGlobalMemory;
    if (h) ::GlobalUnlock(h);
    m_hGlobalMemory = nullptr;
    m_lpBuffer = nullptr;
    m_nFileSize = m_nBufferSize = m_nPosition = 0;
    return h;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow) {
    Close();
    m_hGlobalMemory = hGlobalMemory;
    m_lpBuffer = static_cast<BYTE*>(::GlobalLock(hGlobalMemory));
    m_nBufferSize = m_lpBuffer ? ::GlobalSize(hGlobalMemory) : 0;
    m_nFileSize = m_nBufferSize;
    m_nPosition = 0;
    m_bAllowGrow = bAllowGrow;
    m_bAutoDelete = TRUE;
}

BYTE* CSharedFile::Alloc(SIZE_T nBytes) {
    HGLOBAL h = ::GlobalAlloc(m_nAllocFlags, nBytes);
    if (!h) return nullptr;
    m_hGlobalMemory = h;
    return static_cast<BYTE*>(::GlobalLock(h));
}

BYTE* CSharedFile::Realloc(BYTE*, SIZE_T nBytes) {
    if (!m_bAllowGrow || !m_hGlobalMemory) return nullptr;
    HGLOBAL old = m_hGlobalMemory;
    ::GlobalUnlock(old);
    HGLOBAL h = ::GlobalReAlloc(old, nBytes, m_nAllocFlags | GMEM_MOVEABLE);
    if (!h) {
        ::GlobalLock(old);   // keep the old block usable; the caller raises
        return nullptr;
    }
    m_hGlobalMemory = h;
    return static_cast<BYTE*>(::GlobalLock(h));
}

void CSharedFile::Free(BYTE*) {
    if (m_hGlobalMemory) {
        ::GlobalUnlock(m_hGlobalMemory);
        ::GlobalFree(m_hGlobalMemory);
    }
    m_hGlobalMemory = nullptr;
}
