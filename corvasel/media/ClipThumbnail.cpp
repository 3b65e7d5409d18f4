#include "ClipThumbnail.h"

#include <afx/Afx.h>

#include <dshow.h>
#include <qedit.h>
#include <wrl/client.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "PictureThumbnail.h"
#include "TraceLog.h"
#include "resource.h"

using Microsoft::WRL::ComPtr;

namespace {

struct BstrFree {
    void operator()(OLECHAR* p) const { ::SysFreeString(p); }
};

// The format block and object of a media type the detector filled in, freed with it.
class MediaTypeHolder {
public:
    MediaTypeHolder() : m_mt() {}
    ~MediaTypeHolder() {
        if (m_mt.pbFormat) ::CoTaskMemFree(m_mt.pbFormat);
        if (m_mt.pUnk) m_mt.pUnk->Release();
    }
    MediaTypeHolder(const MediaTypeHolder&) = delete;
    MediaTypeHolder& operator=(const MediaTypeHolder&) = delete;
    AM_MEDIA_TYPE* Put() { return &m_mt; }
    const AM_MEDIA_TYPE& Get() const { return m_mt; }

private:
    AM_MEDIA_TYPE m_mt;
};

// The frame time: 2.5 seconds into a clip of 2 seconds or more, else its start (also when the
// length is unknown or not a number).
double FrameTime(HRESULT hrLength, double dLength) {
    return (SUCCEEDED(hrLength) && dLength >= 2.0) ? 2.5 : 0.0;
}

}  // namespace

HBITMAP MakeClipThumbnail(LPCWSTR lpszPath, HINSTANCE hBadgeModule) {
    ComPtr<IMediaDet> det;
    if (FAILED(::CoCreateInstance(CLSID_MediaDet, nullptr, CLSCTX_INPROC_SERVER, IID_IMediaDet,
                                  reinterpret_cast<void**>(det.GetAddressOf()))))
        return nullptr;
    std::unique_ptr<OLECHAR, BstrFree> path(::SysAllocString(lpszPath));
    if (!path || FAILED(det->put_Filename(path.get()))) return nullptr;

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
    const double dTime = FrameTime(hrLength, dLength);

    LONG width = 0, height = 0;
    {
        MediaTypeHolder mt;
        if (FAILED(det->get_StreamMediaType(mt.Put()))) return nullptr;
        const AM_MEDIA_TYPE& type = mt.Get();
        if (type.formattype != FORMAT_VideoInfo || !type.pbFormat || type.cbFormat < sizeof(VIDEOINFOHEADER))
            return nullptr;
        const auto* pVih = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
        width = pVih->bmiHeader.biWidth;
        height = pVih->bmiHeader.biHeight;
    }
    if (width <= 0 || height == 0) return nullptr;

    LONG cbBuffer = 0;
    if (FAILED(det->GetBitmapBits(dTime, &cbBuffer, nullptr, width, height)) ||
        cbBuffer < static_cast<LONG>(sizeof(BITMAPINFOHEADER)))
        return nullptr;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(cbBuffer)]);
    if (!buffer) return nullptr;
    // An exception here frees the buffer and goes on to the caller.
    if (FAILED(det->GetBitmapBits(dTime, nullptr, buffer.get(), width, height))) return nullptr;

    BITMAPINFO bmi = {};   // 44 bytes: the header and one empty colour
    std::memcpy(&bmi.bmiHeader, buffer.get(), sizeof(BITMAPINFOHEADER));
    const void* pPixels = buffer.get() + sizeof(BITMAPINFOHEADER);
    // The frame's pixels must lie within what the detector handed over.
    const LONGLONG cbRow = ((static_cast<LONGLONG>(bmi.bmiHeader.biWidth) * bmi.bmiHeader.biBitCount + 31) / 32) * 4;
    if (bmi.bmiHeader.biWidth <= 0 || bmi.bmiHeader.biHeight == 0 || bmi.bmiHeader.biBitCount == 0 ||
        cbRow * std::llabs(bmi.bmiHeader.biHeight) > static_cast<LONGLONG>(cbBuffer) - LONGLONG{sizeof(BITMAPINFOHEADER)})
        return nullptr;

    // The thumbnail is a bitmap of exactly 80 x 60, the frame's top-left corner drawn small:
    // image lists are not all alike in how they take a larger bitmap (copied from its corner
    // or shrunk whole).
    CClientDC screen(nullptr);
    CBitmap thumb;
    if (!thumb.CreateCompatibleBitmap(&screen, kThumbnailWidth, kThumbnailHeight)) return nullptr;
    CDC thumbDC;
    if (!thumbDC.CreateCompatibleDC(&screen)) return nullptr;
    const HGDIOBJ hOldThumb = thumbDC.SelectObject(thumb.GetSafeHandle());
    thumbDC.SetStretchBltMode(COLORONCOLOR);
    ::StretchDIBits(thumbDC, 0, 0, kThumbnailWidth, kThumbnailHeight, 0, 0, bmi.bmiHeader.biWidth,
                    static_cast<int>(std::labs(bmi.bmiHeader.biHeight)), pPixels, &bmi, DIB_RGB_COLORS, SRCCOPY);
    CBitmap badge;
    CDC badgeDC;
    if (badge.Attach(::LoadImageW(hBadgeModule, MAKEINTRESOURCEW(IDB_VIDEO_BADGE), IMAGE_BITMAP, 0, 0,
                                  LR_LOADMAP3DCOLORS)) &&
        badgeDC.CreateCompatibleDC(&screen)) {
        const HGDIOBJ hOldBadge = badgeDC.SelectObject(badge.GetSafeHandle());
        ::BitBlt(thumbDC, 60, 40, 16, 16, badgeDC, 0, 0, SRCCOPY);
        badgeDC.SelectObject(hOldBadge);
    }
    thumbDC.SelectObject(hOldThumb);
    return static_cast<HBITMAP>(thumb.Detach());
}
