#include "AviFrameGrab.h"

#include <vfw.h>

#include <memory>

namespace {

const LONG kThumbFrame = 30;

// The AVIFile library for one grab: AVIFileExit on every way out.
class AviFileLibrary {
public:
    AviFileLibrary() { ::AVIFileInit(); }
    ~AviFileLibrary() { ::AVIFileExit(); }
    AviFileLibrary(const AviFileLibrary&) = delete;
    AviFileLibrary& operator=(const AviFileLibrary&) = delete;
};

struct AviFileRelease {
    void operator()(IAVIFile* p) const { ::AVIFileRelease(p); }
};
struct AviStreamRelease {
    void operator()(IAVIStream* p) const { ::AVIStreamRelease(p); }
};
struct GetFrameClose {
    void operator()(IGetFrame* p) const { ::AVIStreamGetFrameClose(p); }
};

}  // namespace

int GrabAviFrameTo(const CString& strPath, const CString& strVideoDir) {
    AviFileLibrary library;
    PAVIFILE pFileRaw = nullptr;
    if (::AVIFileOpenW(&pFileRaw, strPath, OF_READ, nullptr) != 0 || !pFileRaw) return 0;
    const std::unique_ptr<IAVIFile, AviFileRelease> file(pFileRaw);
    AVIFILEINFOW info = {};
    if (::AVIFileInfoW(file.get(), &info, sizeof(info)) != 0) return 0;

    PAVISTREAM pStreamRaw = nullptr;
    if (::AVIFileGetStream(file.get(), &pStreamRaw, streamtypeVIDEO, 0) != 0 || !pStreamRaw) return 0;
    const std::unique_ptr<IAVIStream, AviStreamRelease> stream(pStreamRaw);
    if (::AVIStreamStart(stream.get()) == -1 || ::AVIStreamLength(stream.get()) == -1) return 0;

    const std::unique_ptr<IGetFrame, GetFrameClose> frames(::AVIStreamGetFrameOpen(stream.get(), nullptr));
    if (!frames) return 0;
    // A clip of fewer frames has no frame 30: nothing to write.
    const auto* lpbi = static_cast<const BITMAPINFOHEADER*>(::AVIStreamGetFrame(frames.get(), kThumbFrame));
    if (!lpbi) return 0;
    SaveThumbDbTo(lpbi, strVideoDir);
    return 1;
}

int SaveThumbDbTo(const BITMAPINFOHEADER* lpbi, const CString& strVideoDir) {
    if (!lpbi || lpbi->biSizeImage == 0) return 0;
    try {
        CFile file(strVideoDir + L"thumb.db", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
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
