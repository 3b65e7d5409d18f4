// AlphaBlendRect over two DIB sections and a memory DC.
#include "AlphaBlendRect.h"

namespace {

// A 32-bit bottom-up DIB section of w x h pixels made for a DC; owned by the CBitmap.
BOOL CreateDib(CDC* pDC, int nWidth, int nHeight, CBitmap& bitmap, BYTE** ppBits) {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hDib = ::CreateDIBSection(pDC ? pDC->m_hDC : nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (!hDib || !pBits) {
        if (hDib) ::DeleteObject(hDib);
        return FALSE;
    }
    bitmap.Attach(hDib);
    *ppBits = static_cast<BYTE*>(pBits);
    return TRUE;
}

}  // namespace

BOOL AlphaBlendRect(CDC* pDestDC, int xDest, int yDest, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, int nWeight) {
    if (!pDestDC || !pSrcDC || nWidth <= 0 || nHeight <= 0) return FALSE;
    if (nWeight < 0) nWeight = 0;
    if (nWeight > 255) nWeight = 255;

    CBitmap source, dest;
    BYTE* pSource = nullptr;
    BYTE* pDest = nullptr;
    if (!CreateDib(pSrcDC, nWidth, nHeight, source, &pSource) || !CreateDib(pDestDC, nWidth, nHeight, dest, &pDest))
        return FALSE;

    {
        CDC memDC;
        if (!memDC.CreateCompatibleDC(nullptr)) return FALSE;
        CBitmap* pOld = memDC.SelectObject(&source);
        const BOOL bSource = memDC.StretchBlt(0, 0, nWidth, nHeight, pSrcDC, xSrc, ySrc, nSrcWidth, nSrcHeight, SRCCOPY);
        memDC.SelectObject(&dest);
        const BOOL bDest = memDC.StretchBlt(0, 0, nWidth, nHeight, pDestDC, xDest, yDest, nWidth, nHeight, SRCCOPY);
        memDC.SelectObject(pOld);
        if (!bSource || !bDest) return FALSE;
    }

    ::GdiFlush();
    const size_t nBytes = static_cast<size_t>(nWidth) * 4 * static_cast<size_t>(nHeight);
    for (size_t i = 0; i < nBytes; i += 4) {
        for (size_t c = 0; c < 3; ++c) {   // blue, green, red; the fourth byte stays
            pSource[i + c] = static_cast<BYTE>((nWeight * pSource[i + c] + (255 - nWeight) * pDest[i + c]) >> 8);
        }
    }

    CDC memDC;
    if (!memDC.CreateCompatibleDC(nullptr)) return FALSE;
    CBitmap* pOld = memDC.SelectObject(&source);
    const BOOL bCopied = pDestDC->BitBlt(xDest, yDest, nWidth, nHeight, &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(pOld);
    return bCopied;
}
