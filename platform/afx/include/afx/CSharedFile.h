// CSharedFile: a CMemFile whose block is global memory (GlobalAlloc), so that it can be handed
// on as an HGLOBAL (Detach) or read from a caller's HGLOBAL (SetHandle). A detached block may
// be larger than the file written into it.
#pragma once
#include "CMemFile.h"

class CSharedFile : public CMemFile {
    DECLARE_DYNAMIC(CSharedFile)
public:
    explicit CSharedFile(UINT nAllocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT nGrowBytes = 4096);
    ~CSharedFile() override;

    // Hands the block to the caller; the file is then empty.
    HGLOBAL Detach();
    // Uses the caller's block as the file (its whole GlobalSize); with bAllowGrow FALSE a
    // write past its end raises CMemoryException*.
    void SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow = TRUE);

protected:
    BYTE* Alloc(SIZE_T nBytes) override;
    BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes) override;
    void Free(BYTE* lpMem) override;

    UINT m_nAllocFlags;
    HGLOBAL m_hGlobalMemory;
    BOOL m_bAllowGrow;
};
