#include "CaptureImageToFile.h"

#include <cstring>
#include <memory>
#include <new>

#include <win/UniqueHandle.h>

#include "StillImageBuffer.h"
#include "TraceLog.h"
#include "Yuy2ToBgr24.h"

static_assert(sizeof(BITMAPFILEHEADER) == 14, "BMP file header is 14 bytes on disk");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BMP info header is 40 bytes on disk");

namespace {

// Largest pixel block we write: the whole file must stay below 2 GB (bfSize is 32-bit).
const ULONGLONG kMaxPixelBytes = 0x7FFFFFFFull - 54;

bool WriteAll(HANDLE hFile, const void* pData, DWORD cb) {
    DWORD written = 0;
    return ::WriteFile(hFile, pData, cb, &written, nullptr) && written == cb;
}

}  // namespace

HRESULT CaptureImageToFile(StillFrameInfo frameInfo, const WCHAR* pszPath) {
    TraceLog("CaptureImageToFile[IN]");
    if (!frameInfo.Overlay) {
        TraceLog("CaptureImageToFile[ERROR] frameInfo.Overlay is NULL!!!");
        TraceLog("CaptureImageToFile[OUT] E_FAIL");
        return E_FAIL;
    }
    const ULONGLONG pixelBytes = static_cast<ULONGLONG>(frameInfo.Width < 0 ? 0 : frameInfo.Width) *
                                 static_cast<ULONGLONG>(frameInfo.Height < 0 ? 0 : frameInfo.Height) * 3;
    if (frameInfo.Width < 0 || frameInfo.Height < 0 || pixelBytes > kMaxPixelBytes) {
        TraceLog("CaptureImageToFile[ERROR] bad frame size %ld x %ld", frameInfo.Width, frameInfo.Height);
        TraceLog("CaptureImageToFile[OUT] E_INVALIDARG");
        return E_INVALIDARG;
    }
    const DWORD cbPixels = static_cast<DWORD>(pixelBytes);

    // Header and pixels in one zeroed block, so rows the frame cannot fill stay black.
    std::unique_ptr<BYTE[]> lpBitmapHeader(new (std::nothrow) BYTE[sizeof(BITMAPINFOHEADER) + cbPixels]());
    if (!lpBitmapHeader) {
        TraceLog("CaptureImageToFile[ERROR] failed to allocat lpBitmapHeader!!!");
        TraceLog("CaptureImageToFile[OUT] E_OUTOFMEMORY");
        return E_OUTOFMEMORY;
    }
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(BITMAPINFOHEADER);
    bih.biWidth = frameInfo.Width;
    bih.biHeight = frameInfo.Height;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = cbPixels;
    std::memcpy(lpBitmapHeader.get(), &bih, sizeof(bih));
    BYTE* pPixels = lpBitmapHeader.get() + sizeof(BITMAPINFOHEADER);

    if (frameInfo.PixelFormat == kPixelFormatRGB24) {
        // A video-info RGB24 frame is already bottom-up B, G, R.
        DWORD cb = frameInfo.ImageSize;
        if (cb > cbPixels) cb = cbPixels;
        if (cb > kStillImageBufferSize) cb = kStillImageBufferSize;
        std::memcpy(pPixels, frameInfo.Overlay, cb);
    } else {
        ConvertYUY2ToBGR24(frameInfo, pPixels);
    }

    if (!pszPath) {
        TraceLog("CaptureImageToFile[OUT] no path");
        return E_FAIL;
    }
    // A still never replaces a file that is already there.
    win::UniqueHandle file(::CreateFileW(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        TraceLog("CaptureImageToFile[ERROR] cannot create the file, error %lu", ::GetLastError());
        TraceLog("CaptureImageToFile[OUT]");
        return S_OK;
    }
    BITMAPFILEHEADER bfh = {};
    bfh.bfType = 0x4D42;  // "BM"
    bfh.bfSize = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + cbPixels);
    bfh.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    if (!WriteAll(file.Get(), &bfh, sizeof(bfh)) ||
        !WriteAll(file.Get(), lpBitmapHeader.get(), sizeof(BITMAPINFOHEADER) + cbPixels)) {
        // A cut picture would pass for a whole one: leave no file, which the caller reads as failure.
        const DWORD err = ::GetLastError();
        TraceLog("CaptureImageToFile[ERROR] write failed, error %lu", err);
        file.Reset();
        ::DeleteFileW(pszPath);
        TraceLog("CaptureImageToFile[OUT] write failed");
        return HRESULT_FROM_WIN32(err ? err : ERROR_WRITE_FAULT);
    }
    TraceLog("CaptureImageToFile[OUT]");
    return S_OK;
}
