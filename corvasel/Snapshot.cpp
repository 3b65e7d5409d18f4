// Still pictures: OnSnap decides whether a click counts and asks the down scaler for the last
// frame as a BMP; CSampleGrabberCB turns that BMP into IMGnnnn.jpg with GDI+'s JPEG encoder.
#include <memory>

#include "AppGlobals.h"
#include "CSampleGrabberCB.h"
#include "CorvaselDlg.h"
#include "GdiplusHolders.h"
#include "LangText.h"
#include "FileNumbers.h"
#include "TraceLog.h"

BYTE* pBuffer;
UINT BufferSize;

static void SaveJpegNoReplace(gdip::GpImage* pImage, const CLSID& clsidJpeg, LPCWSTR lpszJpegPath);

CSampleGrabberCB::CSampleGrabberCB()
    : m_nWidth(0), m_nHeight(0), m_pOwner(nullptr), m_szImageDir(), m_szBmpPath() {
    pBuffer = static_cast<BYTE*>(::malloc(kStillBufferSize));
    BufferSize = kStillBufferSize;
    if (!pBuffer) {
        BufferSize = 0;
        TraceLog("CSampleGrabberCB::CSampleGrabberCB cb.pBuffer (E_OUTOFMEMORY)");
    }
}

void CCorvaselDlg::OnSnap() {
    if (m_nCapState == 1) return;
    TraceLog("CCorvaselDlg::OnSnap [IN]");
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    if (!IsSnapAccepted(m_stLastSnap, now)) return;
    // Taken before the disk check: a refused click also restarts the 300 ms window.
    m_stLastSnap = now;

    if (IsDiskFullForImage()) {
        AfxMessageBox(GetLangText(L"FullDisk0", L"Disk is full and can't capture any image."), MB_OK);
        return;
    }
    ::lstrcpynW(cb.m_szImageDir, g_strImageDir, MAX_PATH);
    if (!m_pDownScaler) {
        TraceLog("CCorvaselDlg::OnSnap[ERROR] No DownScaler interface!!!");
        return;
    }
    // Neither the picture nor the transient BMP may replace a file another program put there.
    m_nSnapTimes = NextFreeSnapNumber(g_strImageDir, m_nSnapTimes);
    _snwprintf(cb.m_szBmpPath, MAX_PATH, L"%sIMG%4.4ld.bmp", (LPCWSTR)g_strImageDir, (long)m_nSnapTimes);
    cb.m_szBmpPath[MAX_PATH - 1] = L'\0';

    m_bSnapping = true;
    m_pDownScaler->CaptureStillImage(pBuffer, BufferSize, cb.m_szBmpPath);
    cb.CopyBitmap(0.0, nullptr, 0);
    try {
        CFile::Remove(cb.m_szBmpPath);
    } catch (CFileException* e) {
        e->Delete();   // no BMP was written: nothing to remove
    }
    TraceLog("CCorvaselDlg::OnSnap [OUT]");
}

long CSampleGrabberCB::CopyBitmap(double, BYTE*, long) {
    TraceLog("CSampleGrabberCB::CopyBitmap[IN]");
    WCHAR szJpegPath[MAX_PATH];
    _snwprintf(szJpegPath, MAX_PATH, L"%sIMG%4.4ld.jpg", m_szImageDir, (long)m_pOwner->m_nSnapTimes);
    szJpegPath[MAX_PATH - 1] = L'\0';
    ++m_pOwner->m_nSnapTimes;
    TraceLog("CSampleGrabberCB::CopyBitmap bih.biWidth=%d   bih.biHeight=%d", (int)m_nWidth, (int)m_nHeight);

    gdip::Image bitmap;
    gdip::GdipCreateBitmapFromFile(m_szBmpPath, bitmap.Put());
    CLSID clsidJpeg;
    if (bitmap && FindImageEncoder(L"image/jpeg", &clsidJpeg) >= 0)
        SaveJpegNoReplace(bitmap.AsImage(), clsidJpeg, szJpegPath);

    m_pOwner->OnBnClickedDirectory();
    m_pOwner->m_bSnapping = false;
    TraceLog("CSampleGrabberCB::CopyBitmap[OUT]");
    return 0;   // the holder releases the bitmap and with it the BMP file
}

// Saves through a file of a unique name beside the picture and renames it: the rename never
// replaces a file that appeared at the picture's name meanwhile (the picture is then dropped).
static void SaveJpegNoReplace(gdip::GpImage* pImage, const CLSID& clsidJpeg, LPCWSTR lpszJpegPath) {
    WCHAR szTemp[MAX_PATH];
    if (!::GetTempFileNameW(cb.m_szImageDir, L"IMG", 0, szTemp)) return;
    if (gdip::GdipSaveImageToFile(pImage, szTemp, &clsidJpeg, nullptr) != Gdiplus::Ok || !::MoveFileW(szTemp, lpszJpegPath)) {
        TraceLogW(L"CSampleGrabberCB::CopyBitmap[ERROR] %s not stored", lpszJpegPath);
        ::DeleteFileW(szTemp);
    }
}

int FindImageEncoder(LPCWSTR lpszMimeType, CLSID* pClsid) {
    UINT nEncoders = 0, cbEncoders = 0;
    gdip::GdipGetImageEncodersSize(&nEncoders, &cbEncoders);
    if (cbEncoders == 0) return -1;
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[cbEncoders]);
    if (!block) return -1;
    auto* pEncoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.get());
    if (gdip::GdipGetImageEncoders(nEncoders, cbEncoders, pEncoders) != Gdiplus::Ok) return -1;
    for (UINT i = 0; i < nEncoders; ++i) {
        if (pEncoders[i].MimeType && ::wcscmp(pEncoders[i].MimeType, lpszMimeType) == 0) {
            *pClsid = pEncoders[i].Clsid;
            return static_cast<int>(i);
        }
    }
    return -1;
}
