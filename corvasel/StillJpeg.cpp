#include "StillJpeg.h"

#include <shlwapi.h>
#include <wrl/client.h>

#include <climits>
#include <cwchar>
#include <vector>

#include <win/UniqueHandle.h>

#include "GdiplusHolders.h"

using Microsoft::WRL::ComPtr;

namespace {

// A still is at most 1280 x 1024 pixels of 3 bytes; anything far larger is no still.
const LONGLONG kMaxBmpBytes = 64 * 1024 * 1024;

// The file's bytes as a stream in memory; null when it cannot be read.
ComPtr<IStream> ReadWholeFile(LPCWSTR lpszPath) {
    win::UniqueHandle file(::CreateFileW(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    if (!file || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart <= 0 || size.QuadPart > kMaxBmpBytes) return nullptr;
    std::vector<BYTE> bytes(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())
        return nullptr;
    ComPtr<IStream> stream;
    *stream.ReleaseAndGetAddressOf() = ::SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    return stream;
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
    // Decoded from a copy in memory: Wine's GDI+ keeps the file of a bitmap it failed to load
    // open for good, and the caller could then never remove the BMP.
    ComPtr<IStream> bytes = ReadWholeFile(lpszBmpPath);
    if (!bytes) return StillJpegResult::NoBitmap;
    gdip::Image bitmap;
    if (gdip::GdipCreateBitmapFromStream(bytes.Get(), bitmap.Put()) != Gdiplus::Ok || !bitmap) return StillJpegResult::NoBitmap;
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
