// Still pictures: OnSnap decides whether a click counts and asks the down scaler for the last
// frame as a BMP; CSampleGrabberCB turns that BMP into IMGnnnn.jpg with GDI+'s JPEG encoder.
#include <shlobj.h>

#include <memory>

#include "AppGlobals.h"
#include "CSampleGrabberCB.h"
#include "CorvaselDlg.h"
#include "GdiplusHolders.h"
#include "LangText.h"
#include "FileNumbers.h"
#include "StillJpeg.h"
#include "TraceLog.h"
#include "TraceScope.h"

BYTE* pBuffer;
UINT BufferSize;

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
    if (m_nCapState == 1) return;   // nothing at all while recording, not even a trace line
    TraceScope trace("CCorvaselDlg::OnSnap [IN]", "CCorvaselDlg::OnSnap [OUT]");
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    if (!IsSnapAccepted(m_stLastSnap, now)) {
        trace.Dismiss();   // an ignored click writes nothing more
        return;
    }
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
    // The folder may have been deleted since start-up; the down scaler cannot make it.
    ::SHCreateDirectoryExW(nullptr, g_strImageDir, nullptr);
    // Neither the picture nor the transient BMP may replace a file another program put there
    // (the down scaler itself never writes over an existing file).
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
}

long CSampleGrabberCB::CopyBitmap(double, BYTE*, long) {
    const TraceScope trace("CSampleGrabberCB::CopyBitmap");
    // The number advances whatever becomes of the picture.
    int nNumber = m_pOwner->m_nSnapTimes;
    ++m_pOwner->m_nSnapTimes;
    TraceLog("CSampleGrabberCB::CopyBitmap bih.biWidth=%d   bih.biHeight=%d", (int)m_nWidth, (int)m_nHeight);

    CLSID clsidJpeg;
    const bool bEncoder = FindImageEncoder(L"image/jpeg", &clsidJpeg) >= 0;
    switch (StoreBmpAsJpeg(m_szBmpPath, m_szImageDir, bEncoder ? &clsidJpeg : nullptr, &nNumber)) {
    case StillJpegResult::Stored:
        // Taken names were passed over: the next picture follows this one.
        if (nNumber >= m_pOwner->m_nSnapTimes) m_pOwner->m_nSnapTimes = nNumber + 1;
        break;
    case StillJpegResult::NoBitmap:
        TraceLogW(L"CSampleGrabberCB::CopyBitmap[ERROR] cannot read %s", m_szBmpPath);
        break;
    case StillJpegResult::NoEncoder:
        TraceLog("CSampleGrabberCB::CopyBitmap[ERROR] no JPEG encoder");
        break;
    case StillJpegResult::NotSaved:
        TraceLogW(L"CSampleGrabberCB::CopyBitmap[ERROR] IMG%4.4d.jpg not stored in %s", nNumber, m_szImageDir);
        break;
    }

    m_pOwner->OnBnClickedDirectory();
    m_pOwner->m_bSnapping = false;
    return 0;
}

int FindImageEncoder(LPCWSTR lpszMimeType, CLSID* pClsid) {
    const TraceScope trace("FindImageEncoder");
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
