#include "VideoTypes.h"

#include <dvdmedia.h>

namespace dshowtest {

namespace {
WORD BitCount(const GUID& subtype) {
    if (subtype == MEDIASUBTYPE_RGB24) return 24;
    if (subtype == MEDIASUBTYPE_RGB32) return 32;
    return 16;
}
}  // namespace

CMediaType MakeVideoType(const GUID& subtype, LONG width, LONG height, bool videoInfo2) {
    CMediaType mt(&MEDIATYPE_Video);
    mt.SetSubtype(&subtype);
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = width;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = BitCount(subtype);
    bih.biCompression = subtype == MEDIASUBTYPE_RGB24 || subtype == MEDIASUBTYPE_RGB32 ? BI_RGB : subtype.Data1;
    bih.biSizeImage = static_cast<DWORD>(width * height * bih.biBitCount / 8);
    if (videoInfo2) {
        mt.SetFormatType(&FORMAT_VideoInfo2);
        auto* p = reinterpret_cast<VIDEOINFOHEADER2*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER2)));
        p->AvgTimePerFrame = 333333;
        p->bmiHeader = bih;
    } else {
        mt.SetFormatType(&FORMAT_VideoInfo);
        auto* p = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
        p->AvgTimePerFrame = 333333;
        p->bmiHeader = bih;
    }
    mt.SetSampleSize(bih.biSizeImage);
    return mt;
}

CMediaType MakeCompressedType(const GUID& subtype, DWORD fourcc, LONG width, LONG height) {
    CMediaType mt = MakeVideoType(subtype, width, height);
    reinterpret_cast<VIDEOINFOHEADER*>(mt.Format())->bmiHeader.biCompression = fourcc;
    return mt;
}

const BITMAPINFOHEADER* Header(const AM_MEDIA_TYPE& mt) {
    if (mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= sizeof(VIDEOINFOHEADER))
        return &reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader;
    if (mt.formattype == FORMAT_VideoInfo2 && mt.cbFormat >= sizeof(VIDEOINFOHEADER2))
        return &reinterpret_cast<const VIDEOINFOHEADER2*>(mt.pbFormat)->bmiHeader;
    return nullptr;
}

BYTE PatternByte(int frame, size_t offset) {
    // Changes every 16 bytes, every 2560 bytes (a line of 1280 YUY2 pixels) and every frame.
    return static_cast<BYTE>((offset >> 4) * 7 + (offset / 2560) * 29 + static_cast<size_t>(frame) * 17 + 1);
}

void FillPattern(int frame, BYTE* p, size_t size) {
    for (size_t i = 0; i < size; ++i) p[i] = PatternByte(frame, i);
}

std::string PatternBytes(int frame, size_t offset, size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(PatternByte(frame, offset + i));
    return s;
}

}  // namespace dshowtest
