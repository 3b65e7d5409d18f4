#include "StillJpeg.h"

#include <shlwapi.h>
#include <wrl/client.h>

#include <climits>
#include <cstring>
#include <cwchar>
#include <vector>

#include <win/UniqueHandle.h>

#include "GdiplusHolders.h"
#include "TraceScope.h"

using Microsoft::WRL::ComPtr;

namespace {

// A still is at most 1280 x 1024 pixels of 3 bytes; anything far larger is no still.
const LONGLONG kMaxBmpBytes = 64 * 1024 * 1024;

// The file's bytes; false when it cannot be read.
bool ReadWholeFile(LPCWSTR lpszPath, std::vector<BYTE>* pBytes) {
    const TraceScope trace("ReadWholeFile");
    win::UniqueHandle file(::CreateFileW(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    if (!file || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart <= 0 || size.QuadPart > kMaxBmpBytes) return false;
    pBytes->resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    return ::ReadFile(file.Get(), pBytes->data(), static_cast<DWORD>(pBytes->size()), &read, nullptr) &&
           read == pBytes->size();
}

// The down scaler's still (24-bit rows without compression) wrapped as a bitmap over the bytes
// themselves, with no decoding: Wine's GDI+ decodes a BMP from a stream in memory several times
// slower than the encoder needs for the JPEG. Null for any other layout, which is decoded.
// The bitmap points into `bytes`, which must outlive it.
void WrapPlainStill(std::vector<BYTE>& bytes, gdip::Image* pBitmap) {
    const TraceScope trace("WrapPlainStill");
    if (bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return;
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
    ::memcpy(&file, bytes.data(), sizeof(file));
    ::memcpy(&info, bytes.data() + sizeof(file), sizeof(info));
    if (file.bfType != 0x4D42 || info.biSize < sizeof(BITMAPINFOHEADER) || info.biPlanes != 1 || info.biBitCount != 24 ||
        info.biCompression != BI_RGB || info.biWidth <= 0 || info.biWidth > 0x7FFF || info.biHeight == 0 ||
        info.biHeight < -0x7FFF || info.biHeight > 0x7FFF)
        return;
    const LONGLONG stride = (static_cast<LONGLONG>(info.biWidth) * 3 + 3) & ~3LL;
    const LONGLONG rows = info.biHeight < 0 ? -static_cast<LONGLONG>(info.biHeight) : info.biHeight;
    if (file.bfOffBits < sizeof(file) + info.biSize || file.bfOffBits + stride * rows > static_cast<LONGLONG>(bytes.size()))
        return;
    BYTE* pFirst = bytes.data() + file.bfOffBits;
    // Bottom-up rows: the picture's top row is the last one, and the stride runs backwards.
    BYTE* pTop = info.biHeight > 0 ? pFirst + stride * (rows - 1) : pFirst;
    const INT step = static_cast<INT>(info.biHeight > 0 ? -stride : stride);
    gdip::GdipCreateBitmapFromScan0(info.biWidth, static_cast<INT>(rows), step, PixelFormat24bppRGB, pTop,
                                    pBitmap->Put());
}

// Removes the temporary file unless it was renamed.
class TempFile {
public:
    TempFile() : m_szPath() {}
    ~TempFile() {
        if (m_szPath[0]) ::DeleteFileW(m_szPath);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Create(LPCWSTR lpszFolder) {
        if (::GetTempFileNameW(lpszFolder, L"IMG", 0, m_szPath)) return true;
        m_szPath[0] = L'\0';
        return false;
    }
    LPCWSTR Path() const { return m_szPath; }
    void Keep() { m_szPath[0] = L'\0'; }

private:
    WCHAR m_szPath[MAX_PATH];
};

}  // namespace

StillJpegResult StoreBmpAsJpeg(LPCWSTR lpszBmpPath, LPCWSTR lpszFolder, const CLSID* pEncoder, int* pnNumber) {
    const TraceScope trace("StoreBmpAsJpeg");
    // Read into memory: Wine's GDI+ keeps the file of a bitmap it failed to load open for good,
    // and the caller could then never remove the BMP.
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(lpszBmpPath, &bytes)) return StillJpegResult::NoBitmap;
    gdip::Image bitmap;   // after `bytes`, which it may point into
    WrapPlainStill(bytes, &bitmap);
    if (!bitmap) {
        ComPtr<IStream> stream;
        *stream.ReleaseAndGetAddressOf() = ::SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
        if (!stream || gdip::GdipCreateBitmapFromStream(stream.Get(), bitmap.Put()) != Gdiplus::Ok || !bitmap)
            return StillJpegResult::NoBitmap;
    }
    // A still of a filter that never saw a frame is the headers alone: no picture.
    UINT width = 0, height = 0;
    if (gdip::GdipGetImageWidth(bitmap.AsImage(), &width) != Gdiplus::Ok ||
        gdip::GdipGetImageHeight(bitmap.AsImage(), &height) != Gdiplus::Ok || width == 0 || height == 0)
        return StillJpegResult::NoBitmap;
    if (!pEncoder) return StillJpegResult::NoEncoder;

    TempFile temp;
    if (!temp.Create(lpszFolder)) return StillJpegResult::NotSaved;
    if (gdip::GdipSaveImageToFile(bitmap.AsImage(), temp.Path(), pEncoder, nullptr) != Gdiplus::Ok)
        return StillJpegResult::NotSaved;

    for (int n = *pnNumber < 0 ? 0 : *pnNumber; n < INT_MAX; ++n) {
        WCHAR szJpegPath[MAX_PATH];
        const int len = _snwprintf(szJpegPath, MAX_PATH, L"%sIMG%4.4d.jpg", lpszFolder, n);
        if (len < 0 || len >= MAX_PATH) return StillJpegResult::NotSaved;
        // MoveFileW without MOVEFILE_REPLACE_EXISTING never replaces a file.
        if (::MoveFileW(temp.Path(), szJpegPath)) {
            temp.Keep();
            *pnNumber = n;
            return StillJpegResult::Stored;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS &&
            ::GetFileAttributesW(szJpegPath) == INVALID_FILE_ATTRIBUTES)
            return StillJpegResult::NotSaved;
    }
    return StillJpegResult::NotSaved;
}
