// The thumbnail strip's worker thread: one 80 x 60 image per listed name, pictures scaled with
// GDI+ and centred on white, clips by a frame of the media detector with a film-strip badge.
// Also the pieces the dialog carries but never runs: the image area's drawing and the frame
// grab through the AVIFile functions that writes "thumb.db".

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

#include <win/ComInit.h>

#include "AppGlobals.h"
#include "CDib.h"
#include "CorvaselDlg.h"

#include <qedit.h>
#include <vfw.h>
#include "GdiplusHolders.h"
#include "TraceLog.h"
#include "resource.h"

using Microsoft::WRL::ComPtr;

namespace {

const int kThumbWidth = 80;
const int kThumbHeight = 60;
const int kItemPitch = 86;
const int kFirstItemX = 6;

// Set by the user-interface thread when the window goes: the worker stops after its current name.
std::atomic<bool> g_bStopThumbnails{false};
// The item to select and the scroll to make once the worker has filled the strip (-1: none): a
// selection made while the worker empties the strip would be lost.
std::atomic<int> g_nSelectAfterFill{-1};
std::atomic<int> g_nScrollAfterFill{0};

// A 24-bit 80 x 60 bitmap, all white.
HBITMAP WhiteThumbnail() {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = kThumbWidth;
    bmi.bmiHeader.biHeight = kThumbHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hbm = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hbm && pBits) std::memset(pBits, 0xFF, static_cast<size_t>(((kThumbWidth * 3 + 3) & ~3) * kThumbHeight));
    return hbm;
}

// A picture scaled to fit 80 x 60 with high-quality bicubic interpolation, centred on white;
// NULL when it cannot be read.
HBITMAP PictureThumbnail(const CString& strPath) {
    gdip::Image picture;
    if (gdip::GdipCreateBitmapFromFile(strPath, picture.Put()) != Gdiplus::Ok || !picture) return nullptr;
    UINT w = 0, h = 0;
    gdip::GdipGetImageWidth(picture.AsImage(), &w);
    gdip::GdipGetImageHeight(picture.AsImage(), &h);
    if (w == 0 || h == 0) return nullptr;

    const float sx = static_cast<float>(kThumbWidth) / static_cast<float>(w);
    const float sy = static_cast<float>(kThumbHeight) / static_cast<float>(h);
    float s;
    int x0 = 0, y0 = 0;
    if (sx > sy) {
        s = sy;
        x0 = static_cast<int>((kThumbWidth - s * static_cast<float>(w)) * 0.5f);
    } else {
        s = sx;
        y0 = static_cast<int>((kThumbHeight - s * static_cast<float>(h)) * 0.5f);
    }
    const int dw = static_cast<int>(static_cast<float>(w) * s);
    const int dh = static_cast<int>(static_cast<float>(h) * s);

    gdip::Image canvas;
    if (gdip::GdipCreateBitmapFromScan0(kThumbWidth, kThumbHeight, 0, PixelFormat24bppRGB, nullptr, canvas.Put()) !=
        Gdiplus::Ok)
        return nullptr;
    Gdiplus::REAL xdpi = 96, ydpi = 96;
    gdip::GdipGetImageHorizontalResolution(picture.AsImage(), &xdpi);
    gdip::GdipGetImageVerticalResolution(picture.AsImage(), &ydpi);
    gdip::GdipBitmapSetResolution(canvas.Get(), xdpi, ydpi);
    {
        gdip::Graphics graphics;
        if (gdip::GdipGetImageGraphicsContext(canvas.AsImage(), graphics.Put()) != Gdiplus::Ok) return nullptr;
        gdip::GdipGraphicsClear(graphics.Get(), 0xFFFFFFFF);
        gdip::GdipSetInterpolationMode(graphics.Get(), Gdiplus::InterpolationModeHighQualityBicubic);
        gdip::GdipDrawImageRectI(graphics.Get(), picture.AsImage(), x0, y0, dw, dh);
    }
    HBITMAP hbm = nullptr;
    gdip::GdipCreateHBITMAPFromBitmap(canvas.Get(), &hbm, 0xFFFFFFFF);
    return hbm;
}

// Holds the worker's lock and flag: whatever way the worker leaves, it leaves the lock, then
// clears the flag.
class WorkerScope {
public:
    WorkerScope() { ::EnterCriticalSection(&g_csThumbnails); }
    ~WorkerScope() {
        ::LeaveCriticalSection(&g_csThumbnails);
        g_bUpdating = false;
    }
    WorkerScope(const WorkerScope&) = delete;
    WorkerScope& operator=(const WorkerScope&) = delete;
};

}  // namespace

void CCorvaselDlg::StartThumbnailWorker() {
    g_hMainDlg = m_hWnd;
    g_bStopThumbnails = false;
    if (m_bSnapping) {
        g_nSelectAfterFill = m_nCapCount + m_nSnapCount - 1;
        g_nScrollAfterFill = (m_nCapCount + m_nSnapCount - 1) * 90;
    } else if (m_nCapState == 1 && m_nCapCount >= 1) {
        g_nSelectAfterFill = m_nCapCount - 1;
        g_nScrollAfterFill = (m_nCapCount - 2) * 90;
    } else {
        g_nSelectAfterFill = -1;
    }
    g_bUpdating = true;
    if (!AfxBeginThread(ThreadDrawThumbnails, &g_hMainDlg, THREAD_PRIORITY_NORMAL, 0, 0, nullptr))
        g_bUpdating = false;
}

void CCorvaselDlg::StopThumbnailWorker() {
    g_bStopThumbnails = true;
    // The worker may be waiting for this thread to answer a message sent to the strip: serve
    // sent messages while waiting (PeekMessage delivers them and takes nothing off the queue).
    while (g_bUpdating) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_SENDMESSAGE);
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

UINT CCorvaselDlg::ThreadDrawThumbnails(LPVOID pParam) {
    WorkerScope scope;
    // The media detector needs COM on this thread; a thread of its own, so the free-threaded apartment.
    win::ComInit com(COINIT_MULTITHREADED);
    const HWND hDlg = *static_cast<HWND*>(pParam);
    const HWND hList = ::GetDlgItem(hDlg, IDC_THUMBNAIL_LIST);
    const HIMAGELIST hImages = g_ImageList.GetSafeHandle();

    if (g_VectorImageNames.empty()) {
        TraceLog("CCorvaselDlg::ThreadDrawThumbnails[Out] no images");
        ImageList_Remove(hImages, -1);
        ::SendMessageW(hList, LVM_DELETEALLITEMS, 0, 0);
        return 0;
    }
    ImageList_Remove(hImages, -1);
    if (::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0) > 0) ::SendMessageW(hList, LVM_DELETEALLITEMS, 0, 0);
    ::SendMessageW(hList, WM_SETREDRAW, FALSE, 0);
    const int n = static_cast<int>(g_VectorImageNames.size());
    ImageList_SetImageCount(hImages, static_cast<UINT>(n));

    for (int k = 0; k < n && !g_bStopThumbnails; ++k) {
        const CString& name = g_VectorImageNames[k];
        HBITMAP hThumb = nullptr;
        try {
            hThumb = name.Find(L".avi") >= 0 ? GrabFrameFromMovie(g_strVideoDir + name)
                                             : PictureThumbnail(g_strImageDir + name);
        } catch (...) {
            TraceLogW(L"CCorvaselDlg::ThreadDrawThumbnails[ERROR] %s cannot be read", (LPCWSTR)name);
            hThumb = nullptr;
        }
        if (!hThumb) hThumb = WhiteThumbnail();
        ImageList_Replace(hImages, k, hThumb, nullptr);

        WCHAR szEmpty[1] = L"";
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = k;
        item.pszText = szEmpty;
        item.iImage = k;
        ::SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        POINT pt = {};
        ::SendMessageW(hList, LVM_GETITEMPOSITION, k, reinterpret_cast<LPARAM>(&pt));
        pt.x = kFirstItemX + kItemPitch * k;
        ::SendMessageW(hList, LVM_SETITEMPOSITION32, k, reinterpret_cast<LPARAM>(&pt));
        if (hThumb) ::DeleteObject(hThumb);
    }

    const int nSelect = g_nSelectAfterFill.exchange(-1);
    if (nSelect >= 0 && nSelect < n && !g_bStopThumbnails) {
        LVITEMW state = {};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(hList, LVM_SETITEMSTATE, nSelect, reinterpret_cast<LPARAM>(&state));
        const int pos = ::GetScrollPos(hList, SB_HORZ);
        ::SendMessageW(hList, LVM_SCROLL, static_cast<WPARAM>(-pos), 0);
        ::SendMessageW(hList, LVM_SCROLL, static_cast<WPARAM>(g_nScrollAfterFill.load()), 0);
    }
    ::SendMessageW(hList, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hList, nullptr, TRUE);
    return 0;
}

HBITMAP CCorvaselDlg::GrabFrameFromMovie(CString strPath) {
    ComPtr<IMediaDet> det;
    if (FAILED(::CoCreateInstance(CLSID_MediaDet, nullptr, CLSCTX_INPROC_SERVER, IID_IMediaDet,
                                  reinterpret_cast<void**>(det.GetAddressOf()))))
        return nullptr;
    BSTR bstrPath = ::SysAllocString(strPath);
    std::unique_ptr<OLECHAR, decltype(&::SysFreeString)> pathHolder(bstrPath, &::SysFreeString);
    if (!bstrPath || FAILED(det->put_Filename(bstrPath))) return nullptr;

    long nStreams = 0;
    if (FAILED(det->get_OutputStreams(&nStreams)) || nStreams <= 0) return nullptr;
    long i = 0;
    for (;; ++i) {
        if (i >= nStreams) return nullptr;
        GUID major = GUID_NULL;
        if (FAILED(det->put_CurrentStream(i)) || FAILED(det->get_StreamType(&major))) return nullptr;
        if (major == MEDIATYPE_Video) break;
    }
    double dLength = 0;
    const HRESULT hrLength = det->get_StreamLength(&dLength);
    TraceLog("CCorvaselDlg::GrabFrameFromMovie i=%d   hr=0x%x    nLength=%f", static_cast<int>(i), hrLength, dLength);
    // Not a number fails the comparison too: the first frame then.
    const double dTime = (SUCCEEDED(hrLength) && dLength >= 2.0) ? 2.5 : 0.0;

    AM_MEDIA_TYPE mt = {};
    if (FAILED(det->get_StreamMediaType(&mt))) return nullptr;
    LONG width = 0, height = 0;
    const bool bVideoInfo = mt.formattype == FORMAT_VideoInfo && mt.pbFormat && mt.cbFormat >= 88;
    if (bVideoInfo) {
        const auto* pVih = reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat);
        width = pVih->bmiHeader.biWidth;
        height = pVih->bmiHeader.biHeight;
    }
    if (mt.pbFormat) ::CoTaskMemFree(mt.pbFormat);
    if (mt.pUnk) mt.pUnk->Release();
    if (!bVideoInfo || width <= 0 || height == 0) return nullptr;

    LONG cbBuffer = 0;
    if (FAILED(det->GetBitmapBits(dTime, &cbBuffer, nullptr, width, height)) ||
        cbBuffer < static_cast<LONG>(sizeof(BITMAPINFOHEADER)))
        return nullptr;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(cbBuffer)]);
    if (!buffer) return nullptr;
    if (FAILED(det->GetBitmapBits(dTime, nullptr, buffer.get(), width, height))) return nullptr;

    BITMAPINFO bmi = {};   // 44 bytes: the header and one empty colour
    std::memcpy(&bmi.bmiHeader, buffer.get(), sizeof(BITMAPINFOHEADER));
    const void* pPixels = buffer.get() + sizeof(BITMAPINFOHEADER);
    // The frame's pixels must lie within what the detector handed over.
    const LONG cbRow = ((bmi.bmiHeader.biWidth * bmi.bmiHeader.biBitCount + 31) / 32) * 4;
    if (bmi.bmiHeader.biWidth <= 0 || bmi.bmiHeader.biBitCount == 0 ||
        static_cast<LONGLONG>(cbRow) * std::abs(bmi.bmiHeader.biHeight) >
            static_cast<LONGLONG>(cbBuffer) - static_cast<LONGLONG>(sizeof(BITMAPINFOHEADER)))
        return nullptr;

    // The thumbnail is a bitmap of exactly 80 x 60: image lists are not all alike in how they
    // take a larger bitmap (copied from its corner or shrunk whole).
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hThumb = ::CreateCompatibleBitmap(hScreen, kThumbWidth, kThumbHeight);
    if (!hThumb) {
        ::ReleaseDC(nullptr, hScreen);
        return nullptr;
    }
    HDC hThumbDC = ::CreateCompatibleDC(hScreen);
    HDC hBadgeDC = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOldThumb = ::SelectObject(hThumbDC, hThumb);
    ::SetStretchBltMode(hThumbDC, COLORONCOLOR);
    ::StretchDIBits(hThumbDC, 0, 0, kThumbWidth, kThumbHeight, 0, 0, bmi.bmiHeader.biWidth,
                    std::abs(bmi.bmiHeader.biHeight), pPixels, &bmi, DIB_RGB_COLORS, SRCCOPY);
    HBITMAP hBadge = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_VIDEO_BADGE),
                                                       IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    if (hBadge) {
        HGDIOBJ hOldBadge = ::SelectObject(hBadgeDC, hBadge);
        ::BitBlt(hThumbDC, 60, 40, 16, 16, hBadgeDC, 0, 0, SRCCOPY);
        ::SelectObject(hBadgeDC, hOldBadge);
        ::DeleteObject(hBadge);
    }
    ::SelectObject(hThumbDC, hOldThumb);
    ::DeleteDC(hBadgeDC);
    ::DeleteDC(hThumbDC);
    ::ReleaseDC(nullptr, hScreen);
    return hThumb;
}

void CCorvaselDlg::DrawSelectedImage() {
    if (m_nClickedItem < 0 || m_nClickedItem >= static_cast<int>(g_VectorImageNames.size())) return;
    if (!m_ImageArea.m_hWnd) return;
    CDib dib;
    try {
        CFile file(g_strImageDir + L"\\" + g_VectorImageNames[m_nClickedItem], CFile::modeRead);
        dib.Read(&file);
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        return;
    }
    if (!dib.m_pInfo) return;
    CClientDC dc(&m_ImageArea);
    CRect client;
    m_ImageArea.GetClientRect(&client);
    const CRect source(0, 0, dib.m_pInfo->biWidth, dib.m_pInfo->biHeight);
    dib.Paint(&dc, client, source);
}

int CCorvaselDlg::GrabAviFrame(CString strPath) {
    ::AVIFileInit();
    PAVIFILE pFile = nullptr;
    PAVISTREAM pStream = nullptr;
    PGETFRAME pFrame = nullptr;
    int nResult = 0;
    AVIFILEINFOW info = {};
    if (::AVIFileOpenW(&pFile, strPath, OF_READ, nullptr) == 0 && ::AVIFileInfoW(pFile, &info, sizeof(info)) == 0 &&
        ::AVIFileGetStream(pFile, &pStream, streamtypeVIDEO, 0) == 0 && ::AVIStreamStart(pStream) != -1 &&
        ::AVIStreamLength(pStream) != -1 && (pFrame = ::AVIStreamGetFrameOpen(pStream, nullptr)) != nullptr) {
        auto* lpbi = static_cast<LPBITMAPINFOHEADER>(::AVIStreamGetFrame(pFrame, 30));
        if (lpbi) {
            SaveThumbDb(lpbi, 30);
            nResult = 1;
        }
    }
    if (pFrame) ::AVIStreamGetFrameClose(pFrame);
    if (pStream) ::AVIStreamRelease(pStream);
    if (pFile) ::AVIFileRelease(pFile);
    ::AVIFileExit();
    return nResult;
}

int CCorvaselDlg::SaveThumbDb(LPBITMAPINFOHEADER lpbi, int /*nFrame*/) {
    if (!lpbi || lpbi->biSizeImage == 0) return 0;
    try {
        CFile file(g_strVideoDir + L"thumb.db", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        BITMAPFILEHEADER header = {};
        header.bfType = 0x4D42;   // "BM"
        header.bfSize = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + lpbi->biSizeImage);
        header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
        file.Write(&header, sizeof(header));
        file.Write(lpbi, sizeof(BITMAPINFOHEADER));
        file.Write(reinterpret_cast<const BYTE*>(lpbi) + sizeof(BITMAPINFOHEADER), lpbi->biSizeImage);
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        return 0;
    }
    return 1;
}
