// CDib: reading, writing and painting a BMP held in two blocks of global memory.
#include "CDib.h"

#include <cstring>

#include "ReadLe32.h"

IMPLEMENT_DYNAMIC(CDib, CObject)

namespace {

const WORD kBmpType = 0x4D42;          // "BM"
const DWORD kFileHeaderSize = 14;
const DWORD kInfoHeaderSize = 40;
const SIZE_T kSpareTableBytes = 1024;  // room for 256 colour-table entries

BYTE* AllocLocked(SIZE_T nBytes) {
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nBytes);
    if (!h) return nullptr;
    BYTE* p = static_cast<BYTE*>(::GlobalLock(h));
    if (!p) ::GlobalFree(h);
    return p;
}

void FreeLocked(void* p) {
    if (!p) return;
    HGLOBAL h = ::GlobalHandle(p);
    ::GlobalUnlock(h);
    ::GlobalFree(h);
}

// A locked block that is freed unless handed on; file errors may leave Read at any step.
class LockedBlock {
public:
    explicit LockedBlock(SIZE_T nBytes) : m_p(AllocLocked(nBytes)) {}
    ~LockedBlock() { FreeLocked(m_p); }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    BYTE* Get() const { return m_p; }
    BYTE* Release() {
        BYTE* p = m_p;
        m_p = nullptr;
        return p;
    }

private:
    BYTE* m_p;
};

}  // namespace

CDib::CDib() : m_pPalette(nullptr), m_pPixels(nullptr), m_pInfo(nullptr) {}

CDib::~CDib() {
    Free();
}

void CDib::Free() {
    FreeLocked(m_pPixels);
    m_pPixels = nullptr;
    FreeLocked(m_pInfo);
    m_pInfo = nullptr;
    delete m_pPalette;
    m_pPalette = nullptr;
}

SIZE_T CDib::BlockSize(const void* p) {
    return p ? ::GlobalSize(::GlobalHandle(p)) : 0;
}

int CDib::GetWidth() const {
    return m_pInfo ? m_pInfo->biWidth : 0;
}

int CDib::GetHeight() const {
    return m_pInfo ? m_pInfo->biHeight : 0;
}

int CDib::GetColorCount() const {
    if (!m_pInfo) return 0;
    if (m_pInfo->biClrUsed != 0) return static_cast<int>(m_pInfo->biClrUsed);
    switch (m_pInfo->biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

int CDib::GetPaletteSize() const {
    return m_pInfo ? 4 * GetColorCount() : 0;
}

DWORD CDib::Read(CFile* pFile) {
    Free();
    BYTE fileHeader[kFileHeaderSize];
    if (pFile->Read(fileHeader, kFileHeaderSize) != kFileHeaderSize) return 0;
    if ((fileHeader[0] | (fileHeader[1] << 8)) != kBmpType) return 0;
    const DWORD bfOffBits = ReadLe32(fileHeader + 10);
    const ULONGLONG nLength = pFile->GetLength();
    // An offset inside the file header or past the file's end describes no bitmap.
    if (bfOffBits < kFileHeaderSize || bfOffBits >= nLength) return 0;

    const DWORD nInfoBytes = bfOffBits - kFileHeaderSize;
    LockedBlock info(static_cast<SIZE_T>(nInfoBytes) + kSpareTableBytes);
    if (!info.Get() || pFile->Read(info.Get(), nInfoBytes) != nInfoBytes) return 0;
    const ULONGLONG nPixels = nLength - bfOffBits;
    if (nPixels >= 0x7FFFFFFF) return 0;
    LockedBlock pixels(static_cast<SIZE_T>(nPixels));
    if (!pixels.Get() || pFile->Read(pixels.Get(), static_cast<UINT>(nPixels)) != nPixels) return 0;
    m_pInfo = reinterpret_cast<BITMAPINFOHEADER*>(info.Release());
    m_pPixels = pixels.Release();
    BuildPalette();
    return static_cast<DWORD>(bfOffBits + nPixels);
}

BOOL CDib::BuildPalette() {
    if (!m_pInfo) return FALSE;
    const int n = GetColorCount();
    if (n == 0) return TRUE;
    // The colour table is read 40 bytes into the info block; it must lie inside it.
    if (n < 0 || n > 0xFFFF || kInfoHeaderSize + 4ull * static_cast<ULONGLONG>(n) > BlockSize(m_pInfo)) return FALSE;
    BYTE* pBlock = AllocLocked(8 + 4 * static_cast<SIZE_T>(n));
    if (!pBlock) return FALSE;
    LOGPALETTE* pLogPal = reinterpret_cast<LOGPALETTE*>(pBlock);
    pLogPal->palVersion = 0x300;
    pLogPal->palNumEntries = static_cast<WORD>(n);
    const RGBQUAD* pTable = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(m_pInfo) + kInfoHeaderSize);
    for (int i = 0; i < n; ++i) {
        pLogPal->palPalEntry[i].peRed = pTable[i].rgbRed;
        pLogPal->palPalEntry[i].peGreen = pTable[i].rgbGreen;
        pLogPal->palPalEntry[i].peBlue = pTable[i].rgbBlue;
        pLogPal->palPalEntry[i].peFlags = 0;
    }
    delete m_pPalette;
    m_pPalette = new CPalette;
    const BOOL bCreated = m_pPalette->CreatePalette(pLogPal);
    FreeLocked(pBlock);
    return bCreated;
}

ULONGLONG CDib::ImageSize() const {
    const BITMAPINFOHEADER& bi = *m_pInfo;
    if (bi.biCompression == BI_RLE8 || bi.biCompression == BI_RLE4) return bi.biSizeImage;
    if (bi.biWidth <= 0 || bi.biBitCount == 0) return 0;
    const ULONGLONG nRowBytes = (static_cast<ULONGLONG>(bi.biWidth) * bi.biBitCount + 31) / 32 * 4;
    // A top-down bitmap (negative height) has as many rows as its height's magnitude.
    const ULONGLONG nRows = bi.biHeight < 0 ? 0ull - static_cast<LONGLONG>(bi.biHeight) : bi.biHeight;
    return nRowBytes * nRows;
}

BOOL CDib::HeaderFitsBlocks() const {
    if (!m_pInfo || !m_pPixels) return FALSE;
    // Only the 40-byte header and its longer successors describe pixels the way checked here.
    if (m_pInfo->biSize < kInfoHeaderSize || m_pInfo->biSize > BlockSize(m_pInfo)) return FALSE;
    const int nColors = GetColorCount();
    if (nColors < 0 || m_pInfo->biSize + 4ull * static_cast<ULONGLONG>(nColors) > BlockSize(m_pInfo)) return FALSE;
    const ULONGLONG nImage = ImageSize();
    return nImage > 0 && nImage <= BlockSize(m_pPixels);
}

int CDib::Paint(CDC* pDC, const RECT& rcDest, const RECT& rcSrc) {
    if (!HeaderFitsBlocks()) return 0;
    CPalette* pOldPalette = m_pPalette && m_pPalette->m_hObject ? pDC->SelectPalette(m_pPalette, TRUE) : nullptr;
    pDC->SetStretchBltMode(COLORONCOLOR);

    const BITMAPINFO* pBmi = reinterpret_cast<const BITMAPINFO*>(m_pInfo);
    const int nDestWidth = rcDest.right - rcDest.left, nDestHeight = rcDest.bottom - rcDest.top;
    const int nSrcWidth = rcSrc.right - rcSrc.left, nSrcHeight = rcSrc.bottom - rcSrc.top;
    int nResult;
    if (nDestWidth == nSrcWidth && nDestHeight == nSrcHeight) {
        nResult = ::SetDIBitsToDevice(pDC->m_hDC, rcDest.left, rcDest.top, nDestWidth, nDestHeight, rcSrc.left,
                                      GetHeight() - rcSrc.bottom, 0, static_cast<UINT>(GetHeight()), m_pPixels, pBmi,
                                      DIB_RGB_COLORS);
    } else {
        nResult = ::StretchDIBits(pDC->m_hDC, rcDest.left, rcDest.top, nDestWidth, nDestHeight, rcSrc.left, rcSrc.top,
                                  nSrcWidth, nSrcHeight, m_pPixels, pBmi, DIB_RGB_COLORS, SRCCOPY);
    }
    if (pOldPalette) pDC->SelectPalette(pOldPalette, TRUE);
    return nResult;
}

DWORD CDib::Save(CFile* pFile) {
    if (!HeaderFitsBlocks()) return 0;
    const ULONGLONG nImage = ImageSize();
    if (m_pInfo->biCompression != BI_RLE8 && m_pInfo->biCompression != BI_RLE4) {
        m_pInfo->biSizeImage = static_cast<DWORD>(nImage);
    }
    // The whole stored header is written, so bfOffBits and the bytes written agree for
    // longer headers too.
    const DWORD nHeaderBytes = m_pInfo->biSize + static_cast<DWORD>(GetPaletteSize());
    const DWORD bfOffBits = kFileHeaderSize + nHeaderBytes;
    const DWORD bfSize = bfOffBits + static_cast<DWORD>(nImage);
    BYTE fileHeader[kFileHeaderSize] = {'B', 'M'};
    memcpy(fileHeader + 2, &bfSize, 4);
    memcpy(fileHeader + 10, &bfOffBits, 4);
    pFile->Write(fileHeader, kFileHeaderSize);
    pFile->Write(m_pInfo, nHeaderBytes);
    pFile->Write(m_pPixels, static_cast<UINT>(nImage));
    return bfSize;
}

void CDib::Serialize(CArchive& ar) {
    if (ar.IsLoading()) {
        Read(ar.GetFile());
    } else {
        Save(ar.GetFile());
    }
}

HGLOBAL CDib::SaveToGlobal() {
    CSharedFile file(GMEM_MOVEABLE, 4096);
    try {
        if (Save(&file) != 0) return file.Detach();
    } catch (CFileException* e) {
        e->Delete();
    } catch (CMemoryException* e) {
        // A block that cannot grow: as unwritable as a file error.
        e->Delete();
    }
    return nullptr;   // the file frees what it holds
}

DWORD CDib::ReadFromGlobal(HGLOBAL hGlobal) {
    CSharedFile file(GMEM_MOVEABLE, 4096);
    file.SetHandle(hGlobal, FALSE);
    DWORD nRead = 0;
    try {
        nRead = Read(&file);
    } catch (...) {
        file.Detach();   // the caller keeps its handle whatever happens
        throw;
    }
    file.Detach();
    return nRead;
}
