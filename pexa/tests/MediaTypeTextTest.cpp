// The texts of the property page's type list: GUID names, format lines and whole media types,
// cut to the caller's buffer. The plug-in's string table is linked into this program.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <dvdmedia.h>
#include <mmreg.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "MediaTypeText.h"
#include "VideoTypes.h"

using dshowtest::MakeVideoType;

namespace {

const GUID kUnknownGuid = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

std::vector<BYTE> VideoInfoBlock(DWORD compression, LONG width, LONG height, WORD bits) {
    std::vector<BYTE> block(sizeof(VIDEOINFOHEADER));
    VIDEOINFOHEADER* pVih = reinterpret_cast<VIDEOINFOHEADER*>(block.data());
    pVih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    pVih->bmiHeader.biCompression = compression;
    pVih->bmiHeader.biWidth = width;
    pVih->bmiHeader.biHeight = height;
    pVih->bmiHeader.biBitCount = bits;
    return block;
}

std::vector<BYTE> MpegBlock(LONG width, LONG height) {
    std::vector<BYTE> block(sizeof(MPEG1VIDEOINFO));
    MPEG1VIDEOINFO* pInfo = reinterpret_cast<MPEG1VIDEOINFO*>(block.data());
    pInfo->hdr.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    pInfo->hdr.bmiHeader.biCompression = MAKEFOURCC('M', 'P', 'G', '1');
    pInfo->hdr.bmiHeader.biWidth = width;
    pInfo->hdr.bmiHeader.biHeight = height;
    pInfo->hdr.bmiHeader.biBitCount = 12;
    return block;
}

std::vector<BYTE> WaveBlock(DWORD rate, WORD bits, WORD channels) {
    std::vector<BYTE> block(sizeof(WAVEFORMATEX));
    WAVEFORMATEX* pwfx = reinterpret_cast<WAVEFORMATEX*>(block.data());
    pwfx->wFormatTag = WAVE_FORMAT_PCM;
    pwfx->nSamplesPerSec = rate;
    pwfx->wBitsPerSample = bits;
    pwfx->nChannels = channels;
    return block;
}

std::vector<BYTE> Cut(std::vector<BYTE> block, size_t size) {
    block.resize(size);
    return block;
}

struct FormatCase {
    const char* name;
    GUID formatType;
    std::vector<BYTE> block;
    bool nullBlock;
    const wchar_t* expected;
};

std::wstring Format(const FormatCase& c) {
    wchar_t text[300];
    wmemset(text, L'#', 300);
    FormatAsText(text, 300, c.formatType, c.nullBlock ? nullptr : c.block.data(), static_cast<ULONG>(c.block.size()));
    return text;
}

}  // namespace

TEST(MediaTypeTextTest, FormatLines) {
    const FormatCase cases[] = {
        {"rgb", FORMAT_VideoInfo, VideoInfoBlock(BI_RGB, 640, 480, 24), false, L" RGB 640x480, 24 bits"},
        {"bitfields", FORMAT_VideoInfo, VideoInfoBlock(BI_BITFIELDS, 320, 240, 16), false, L"BITF 320x240, 16 bits"},
        {"fourcc", FORMAT_VideoInfo, VideoInfoBlock(MAKEFOURCC('Y', 'U', 'Y', '2'), 640, 480, 16), false,
         L"YUY2 640x480, 16 bits"},
        {"negative height", FORMAT_VideoInfo, VideoInfoBlock(MAKEFOURCC('M', 'J', 'P', 'G'), 1280, -720, 24), false,
         L"MJPG 1280x-720, 24 bits"},
        {"mpeg video", FORMAT_MPEGVideo, MpegBlock(352, 288), false, L"MPG1 352x288, 12 bits"},
        {"wave mono", FORMAT_WaveFormatEx, WaveBlock(44100, 16, 1), false, L"FORMAT_WaveFormatEx: 44.100 KHz 16 bit mono "},
        {"wave stereo", FORMAT_WaveFormatEx, WaveBlock(22050, 8, 2), false,
         L"FORMAT_WaveFormatEx: 22.050 KHz 8 bit stereo "},
        {"wave rate above 2^31", FORMAT_WaveFormatEx, WaveBlock(0x80000000u, 8, 6), false,
         L"FORMAT_WaveFormatEx: 2147483.648 KHz 8 bit stereo "},
        {"video info 2: its name only", FORMAT_VideoInfo2, std::vector<BYTE>(sizeof(VIDEOINFOHEADER2)), false,
         L"FORMAT_VideoInfo2"},
        {"no block", FORMAT_VideoInfo, VideoInfoBlock(BI_RGB, 640, 480, 24), true, L"FORMAT_VideoInfo"},
        {"short video block", FORMAT_VideoInfo, Cut(VideoInfoBlock(BI_RGB, 640, 480, 24), sizeof(VIDEOINFOHEADER) - 1),
         false, L"FORMAT_VideoInfo"},
        {"short mpeg block", FORMAT_MPEGVideo, Cut(MpegBlock(352, 288), 40), false, L"FORMAT_MPEGVideo"},
        {"short wave block", FORMAT_WaveFormatEx, Cut(WaveBlock(44100, 16, 1), 15), false, L"FORMAT_WaveFormatEx"},
        {"unknown format type", kUnknownGuid, VideoInfoBlock(BI_RGB, 1, 1, 1), false, L"Unknown GUID Name"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(std::wstring(c.expected), Format(c)) << c.name;
}

TEST(MediaTypeTextTest, WholeTypesAndGuidNames) {
    const CMediaType yuy2 = MakeVideoType(MEDIASUBTYPE_YUY2, 640, 480);
    wchar_t text[200];
    MediaTypeAsText(&yuy2, text, 200, L" - ", L" - ", L"");
    EXPECT_STREQ(L"Major Type:  MEDIATYPE_Video - Sub Type:  MEDIASUBTYPE_YUY2 - Format:  YUY2 640x480, 16 bits", text);
    MediaTypeAsText(&yuy2, text, 200, L"|", nullptr, L"!");
    EXPECT_STREQ(L"Major Type:  MEDIATYPE_Video|Sub Type:  MEDIASUBTYPE_YUY2Format:  YUY2 640x480, 16 bits!", text);

    CMediaType audio(&MEDIATYPE_Audio);
    audio.SetSubtype(&MEDIASUBTYPE_PCM);
    audio.SetFormatType(&FORMAT_WaveFormatEx);  // but no block
    MediaTypeAsText(&audio, text, 200, L" - ", L" - ", L"");
    EXPECT_STREQ(L"Major Type:  MEDIATYPE_Audio - Sub Type:  MEDIASUBTYPE_PCM - Format:  FORMAT_WaveFormatEx", text);

    const struct {
        GUID guid;
        const wchar_t* name;
    } names[] = {{MEDIATYPE_Video, L"MEDIATYPE_Video"},
                 {FORMAT_VideoInfo, L"FORMAT_VideoInfo"},
                 {GUID_NULL, L"GUID_NULL"},
                 {kUnknownGuid, L"Unknown GUID Name"}};
    for (const auto& n : names) {
        GuidToName(text, 200, n.guid);
        EXPECT_STREQ(n.name, text);
    }
}

TEST(MediaTypeTextTest, ShortBuffersAreCutAndTerminated) {
    const CMediaType yuy2 = MakeVideoType(MEDIASUBTYPE_YUY2, 640, 480);
    const std::vector<BYTE> rgb = VideoInfoBlock(BI_RGB, 640, 480, 24);
    const std::vector<BYTE> wave = WaveBlock(44100, 16, 1);
    const struct {
        const char* what;
        int size;
        std::function<void(wchar_t*, int)> write;
        const wchar_t* expected;
    } cases[] = {
        {"a name", 6, [](wchar_t* p, int n) { GuidToName(p, n, MEDIATYPE_Video); }, L"MEDIA"},
        {"a format line", 6,
         [&](wchar_t* p, int n) { FormatAsText(p, n, FORMAT_VideoInfo, rgb.data(), static_cast<ULONG>(rgb.size())); },
         L" RGB "},
        {"a wave line", 9,
         [&](wchar_t* p, int n) { FormatAsText(p, n, FORMAT_WaveFormatEx, wave.data(), static_cast<ULONG>(wave.size())); },
         L"FORMAT_W"},
        {"a media type", 16, [&](wchar_t* p, int n) { MediaTypeAsText(&yuy2, p, n, L" - ", L" - ", L""); },
         L"Major Type:  ME"},
        {"one character", 1, [&](wchar_t* p, int n) { MediaTypeAsText(&yuy2, p, n, L" - ", L" - ", L""); }, L""},
        {"no room at all", 0, [&](wchar_t* p, int n) { MediaTypeAsText(&yuy2, p, n, L" - ", L" - ", L""); }, L""},
    };
    for (const auto& c : cases) {
        // A buffer of c.size characters inside a larger one: nothing is written past it.
        std::vector<wchar_t> buffer(40, L'#');
        buffer.back() = 0;
        c.write(buffer.data(), c.size);
        if (c.size > 0)
            EXPECT_EQ(std::wstring(c.expected), std::wstring(buffer.data())) << c.what;
        else
            EXPECT_EQ(L'#', buffer[0]) << c.what;
        EXPECT_EQ(std::wstring(39 - static_cast<size_t>(c.size), L'#'),
                  std::wstring(buffer.begin() + c.size, buffer.end() - 1))
            << c.what << ": written past the buffer";
    }
}
