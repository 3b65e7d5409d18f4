// The media detector stand-in on AVI files laid out by the mux's writer: streams, lengths and
// media types, GetBitmapBits at a time and size (the application's thumbnail sequence), and
// damaged or foreign files.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <qedit.h>
#include <shlwapi.h>
#include <vfwmsgs.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <win/ComInit.h>

#include "AviTestFiles.h"
#include "AviWriter.h"
#include "CMediaDet.h"
#include "FileUtil.h"
#include "StandinTestGraph.h"
#include "TempDir.h"

using Microsoft::WRL::ComPtr;
using namespace standinstest;

namespace {

const DWORD kYuy2 = MAKEFOURCC('Y', 'U', 'Y', '2');

struct Bgr {
    BYTE b, g, r;
};

// Frame n of a test clip: the top half one colour and the bottom half another, both telling n.
Bgr TopColour(int n) { return Bgr{static_cast<BYTE>(n * 4), 200, 40}; }
Bgr BottomColour(int n) { return Bgr{static_cast<BYTE>(n * 4), 40, 200}; }

std::vector<BYTE> RgbFrame(int n, LONG w, LONG h) {
    const LONG stride = (w * 3 + 3) & ~3;
    std::vector<BYTE> f(static_cast<size_t>(stride * h), 0);
    for (LONG y = 0; y < h; ++y) {  // bottom-up: row 0 is the bottom line
        const Bgr c = y < h / 2 ? BottomColour(n) : TopColour(n);
        for (LONG x = 0; x < w; ++x) std::memcpy(&f[static_cast<size_t>(y * stride + x * 3)], &c, 3);
    }
    return f;
}

// YUY2: top half luma 16 + n (grey), bottom half luma 235 - n; no colour.
std::vector<BYTE> Yuy2Frame(int n, LONG w, LONG h) {
    std::vector<BYTE> f(static_cast<size_t>(w * 2 * h));
    for (LONG y = 0; y < h; ++y)  // top-down
        for (LONG x = 0; x < w; ++x) {
            f[static_cast<size_t>((y * w + x) * 2)] = static_cast<BYTE>(y < h / 2 ? 16 + n : 235 - n);
            f[static_cast<size_t>((y * w + x) * 2 + 1)] = 128;
        }
    return f;
}

// A clip of `frames` frames of frameTime each, video only or with audio, written to a file.
void WriteClip(const std::wstring& path, bool yuy2, int frames, REFERENCE_TIME frameTime, bool audio = false,
               LONG w = 320, LONG h = 240) {
    ComPtr<IStream> file;
    ASSERT_HRESULT_SUCCEEDED(::SHCreateStreamOnFileEx(path.c_str(), STGM_CREATE | STGM_READWRITE, FILE_ATTRIBUTE_NORMAL,
                                                      TRUE, nullptr, &file));
    std::vector<avi::StreamSpec> specs = {yuy2 ? VideoSpec(kYuy2, 16, w, h, frameTime) : VideoSpec(BI_RGB, 24, w, h, frameTime)};
    if (audio) specs.insert(specs.begin(), AudioSpec(44100, 16, 1));  // audio first: the video is stream 1
    avi::AviWriter writer(file.Get(), specs, true, -1);
    const unsigned video = audio ? 1 : 0;
    for (int n = 0; n < frames; ++n) {
        const std::vector<BYTE> f = yuy2 ? Yuy2Frame(n, w, h) : RgbFrame(n, w, h);
        avi::ChunkTimes t;
        t.valid = true;
        t.start = n * frameTime;
        t.stop = (n + 1) * frameTime;
        ASSERT_HRESULT_SUCCEEDED(writer.WriteChunk(video, f.data(), static_cast<uint32_t>(f.size()), true, t));
        if (audio) {
            const std::vector<BYTE> a = ChunkBytes(0, n, 2);
            ASSERT_HRESULT_SUCCEEDED(writer.WriteChunk(0, a.data(), 2, true, avi::ChunkTimes()));
        }
    }
    ASSERT_HRESULT_SUCCEEDED(writer.Finish());
}

ComPtr<IMediaDet> NewDetector() {
    return NewObject<IMediaDet>(standins::CMediaDet::CreateInstance);
}

HRESULT Open(IMediaDet* pDet, const std::wstring& path) {
    BSTR name = ::SysAllocString(path.c_str());
    HRESULT hr = pDet->put_Filename(name);
    ::SysFreeString(name);
    return hr;
}

// The pixel at x, y (from the top) of a GetBitmapBits buffer.
Bgr Pixel(const std::vector<char>& dib, LONG x, LONG y) {
    const auto* bih = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    const LONG stride = (bih->biWidth * 3 + 3) & ~3;
    const size_t at = sizeof(BITMAPINFOHEADER) + static_cast<size_t>((bih->biHeight - 1 - y) * stride + x * 3);
    Bgr c;
    std::memcpy(&c, &dib[at], 3);
    return c;
}

bool Same(Bgr a, Bgr b) {
    return a.b == b.b && a.g == b.g && a.r == b.r;
}

// GrabFrameFromMovie of the application, up to the bitmap bits: the first video stream, its
// length, the frame time (2.5 s from a 2-second clip on, else 0), the size query, the bits.
struct Grab {
    HRESULT hr = E_FAIL;
    double length = 0;
    LONG width = 0, height = 0;
    std::vector<char> dib;
};

Grab GrabLikeTheApplication(const std::wstring& path) {
    Grab g;
    ComPtr<IMediaDet> det = NewDetector();
    if (FAILED(g.hr = Open(det.Get(), path))) return g;
    LONG streams = 0;
    if (FAILED(g.hr = det->get_OutputStreams(&streams)) || streams <= 0) return g;
    LONG i = 0;
    for (;; ++i) {
        if (i == streams) {
            g.hr = E_FAIL;
            return g;
        }
        GUID type;
        if (FAILED(g.hr = det->put_CurrentStream(i)) || FAILED(g.hr = det->get_StreamType(&type))) return g;
        if (type == MEDIATYPE_Video) break;
    }
    const HRESULT hrLength = det->get_StreamLength(&g.length);
    const double at = SUCCEEDED(hrLength) && g.length >= 2.0 ? 2.5 : 0.0;
    AM_MEDIA_TYPE mt = {};
    if (FAILED(g.hr = det->get_StreamMediaType(&mt))) return g;
    if (mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= 88) {
        g.width = reinterpret_cast<VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader.biWidth;
        g.height = reinterpret_cast<VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader.biHeight;
    } else {
        g.hr = VFW_E_INVALIDMEDIATYPE;
    }
    ::CoTaskMemFree(mt.pbFormat);
    if (FAILED(g.hr)) return g;
    LONG size = 0;
    if (FAILED(g.hr = det->GetBitmapBits(at, &size, nullptr, g.width, g.height))) return g;
    g.dib.resize(static_cast<size_t>(size));
    g.hr = det->GetBitmapBits(at, nullptr, g.dib.data(), g.width, g.height);
    return g;
}

}  // namespace

TEST(MediaDetTest, ReportsTheStreamsOfAClip) {
    win::ComInit com;
    testing_support::TempDir dir(L"det");
    const std::wstring path = dir.File(L"AVI0000.avi");
    WriteClip(path, true, 45, 666666, true);
    ComPtr<IMediaDet> det = NewDetector();
    ASSERT_HRESULT_SUCCEEDED(Open(det.Get(), path));
    BSTR name = nullptr;
    ASSERT_HRESULT_SUCCEEDED(det->get_Filename(&name));
    EXPECT_EQ(path, std::wstring(name));
    ::SysFreeString(name);

    LONG streams = 0;
    ASSERT_HRESULT_SUCCEEDED(det->get_OutputStreams(&streams));
    ASSERT_EQ(2, streams);
    GUID type;
    ASSERT_HRESULT_SUCCEEDED(det->get_StreamType(&type));
    EXPECT_TRUE(type == MEDIATYPE_Audio);
    AM_MEDIA_TYPE mt = {};
    ASSERT_HRESULT_SUCCEEDED(det->get_StreamMediaType(&mt));
    EXPECT_TRUE(mt.subtype == MEDIASUBTYPE_PCM && mt.formattype == FORMAT_WaveFormatEx);
    EXPECT_EQ(44100u, reinterpret_cast<WAVEFORMATEX*>(mt.pbFormat)->nSamplesPerSec);
    ::CoTaskMemFree(mt.pbFormat);

    ASSERT_HRESULT_SUCCEEDED(det->put_CurrentStream(1));
    ASSERT_HRESULT_SUCCEEDED(det->get_StreamType(&type));
    EXPECT_TRUE(type == MEDIATYPE_Video);
    double length = 0, rate = 0;
    ASSERT_HRESULT_SUCCEEDED(det->get_StreamLength(&length));
    EXPECT_NEAR(3.0, length, 1e-4);
    ASSERT_HRESULT_SUCCEEDED(det->get_FrameRate(&rate));
    EXPECT_NEAR(15.0, rate, 1e-4);
    ASSERT_HRESULT_SUCCEEDED(det->get_StreamMediaType(&mt));
    EXPECT_TRUE(mt.subtype == MEDIASUBTYPE_YUY2 && mt.formattype == FORMAT_VideoInfo);
    ASSERT_GE(mt.cbFormat, 88u);
    const VIDEOINFOHEADER* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt.pbFormat);
    EXPECT_EQ(320, vih->bmiHeader.biWidth);
    EXPECT_EQ(240, vih->bmiHeader.biHeight);
    EXPECT_EQ(666666, vih->AvgTimePerFrame);
    ::CoTaskMemFree(mt.pbFormat);

    EXPECT_EQ(E_INVALIDARG, det->put_CurrentStream(2));
    EXPECT_EQ(E_INVALIDARG, det->put_CurrentStream(-1));
}

struct GrabCase {
    const char* name;
    bool yuy2;
    int frames;
    REFERENCE_TIME frameTime;
    int expectedFrame;  // the frame the application's thumbnail shows
};

class ThumbnailGrabTest : public ::testing::TestWithParam<GrabCase> {};

TEST_P(ThumbnailGrabTest, TheApplicationsSequenceGetsTheFrameAtItsTime) {
    const GrabCase& c = GetParam();
    win::ComInit com;
    testing_support::TempDir dir(L"det");
    const std::wstring path = dir.File(L"AVI0001.avi");
    WriteClip(path, c.yuy2, c.frames, c.frameTime);
    Grab g = GrabLikeTheApplication(path);
    ASSERT_HRESULT_SUCCEEDED(g.hr);
    ASSERT_EQ(sizeof(BITMAPINFOHEADER) + 960u * 240u, g.dib.size());
    const auto* bih = reinterpret_cast<const BITMAPINFOHEADER*>(g.dib.data());
    EXPECT_EQ(40u, bih->biSize);
    EXPECT_EQ(320, bih->biWidth);
    EXPECT_EQ(240, bih->biHeight);
    EXPECT_EQ(24, bih->biBitCount);
    EXPECT_EQ(static_cast<DWORD>(BI_RGB), bih->biCompression);
    const int n = c.expectedFrame;
    if (c.yuy2) {
        // Grey: Y = 16 + n gives (n x 76284) >> 16; Y = 235 - n gives ((219 - n) x 76284) >> 16.
        const BYTE top = static_cast<BYTE>((n * 76284) >> 16), bottom = static_cast<BYTE>(((219 - n) * 76284) >> 16);
        EXPECT_TRUE(Same(Bgr{top, top, top}, Pixel(g.dib, 160, 10))) << "top of frame " << n;
        EXPECT_TRUE(Same(Bgr{bottom, bottom, bottom}, Pixel(g.dib, 160, 230))) << "bottom of frame " << n;
    } else {
        EXPECT_TRUE(Same(TopColour(n), Pixel(g.dib, 160, 10))) << "top of frame " << n;
        EXPECT_TRUE(Same(BottomColour(n), Pixel(g.dib, 160, 230))) << "bottom of frame " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThumbnailGrabTest,
    ::testing::Values(GrabCase{"yuy2_3s_at_2_5", true, 45, 666666, 37},   // 2.5 s x 15 = frame 37.5
                      GrabCase{"rgb24_3s_at_2_5", false, 90, 333333, 75},  // 2.5 s x 30 = frame 75.0
                      GrabCase{"yuy2_2_07s_at_2_5_past_the_end", true, 31, 666666, 30},
                      GrabCase{"rgb24_2_0s_at_2_5_past_the_end", false, 20, 1000000, 19},
                      GrabCase{"rgb24_1_9s_at_0", false, 19, 1000000, 0}),
    [](const ::testing::TestParamInfo<GrabCase>& info) { return std::string(info.param.name); });

TEST(MediaDetTest, GetBitmapBitsScalesToTheAskedSize) {
    win::ComInit com;
    testing_support::TempDir dir(L"det");
    const std::wstring path = dir.File(L"AVI0002.avi");
    WriteClip(path, false, 3, 333333);
    ComPtr<IMediaDet> det = NewDetector();
    ASSERT_HRESULT_SUCCEEDED(Open(det.Get(), path));
    LONG size = 0;
    ASSERT_HRESULT_SUCCEEDED(det->GetBitmapBits(0.05, &size, nullptr, 81, 60));
    EXPECT_EQ(40 + 244 * 60, size) << "rows are DWORD-aligned";
    std::vector<char> dib(static_cast<size_t>(size));
    ASSERT_HRESULT_SUCCEEDED(det->GetBitmapBits(0.05, nullptr, dib.data(), 81, 60));
    EXPECT_TRUE(Same(TopColour(1), Pixel(dib, 40, 0)));
    EXPECT_TRUE(Same(TopColour(1), Pixel(dib, 80, 29)));
    EXPECT_TRUE(Same(BottomColour(1), Pixel(dib, 0, 30)));
    EXPECT_TRUE(Same(BottomColour(1), Pixel(dib, 80, 59)));
}

TEST(MediaDetTest, RefusesRequestsItCannotServe) {
    win::ComInit com;
    testing_support::TempDir dir(L"det");
    const std::wstring path = dir.File(L"AVI0003.avi");
    WriteClip(path, true, 3, 666666, true);
    ComPtr<IMediaDet> det = NewDetector();
    LONG value = 0;
    EXPECT_EQ(E_INVALIDARG, det->get_OutputStreams(&value)) << "no file yet";
    ASSERT_HRESULT_SUCCEEDED(Open(det.Get(), path));
    std::vector<char> dib(40 + 240 * 60);
    EXPECT_EQ(VFW_E_INVALIDMEDIATYPE, det->GetBitmapBits(0, &value, dib.data(), 80, 60)) << "stream 0 is audio";
    ASSERT_HRESULT_SUCCEEDED(det->put_CurrentStream(1));
    EXPECT_EQ(E_POINTER, det->GetBitmapBits(0, nullptr, nullptr, 80, 60));
    EXPECT_EQ(E_INVALIDARG, det->GetBitmapBits(0, &value, nullptr, 0, 60));
    EXPECT_EQ(E_INVALIDARG, det->GetBitmapBits(0, &value, nullptr, 80, -1));
    EXPECT_EQ(E_INVALIDARG, det->GetBitmapBits(0, &value, nullptr, 0x7FFFFFFF, 0x7FFFFFFF));
    EXPECT_HRESULT_SUCCEEDED(det->GetBitmapBits(-3.0, nullptr, dib.data(), 80, 60)) << "before the start: the first frame";
}

// --- damaged and foreign files ------------------------------------------------------------

struct BadFile {
    const char* name;
    std::function<void(const std::wstring& path)> make;
    HRESULT expected;
};

class MediaDetBadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(MediaDetBadFileTest, FailsWithAnHresult) {
    win::ComInit com;
    testing_support::TempDir dir(L"det");
    const std::wstring path = dir.File(L"bad.avi");
    GetParam().make(path);
    ComPtr<IMediaDet> det = NewDetector();
    EXPECT_EQ(GetParam().expected, Open(det.Get(), path));
    LONG streams = 0;
    EXPECT_EQ(E_INVALIDARG, det->get_OutputStreams(&streams));
}

std::string Cut(const std::wstring& path, size_t keep) {
    std::string bytes = testing_support::ReadFileBytes(path);
    bytes.resize(std::min(keep, bytes.size()));
    testing_support::WriteFileBytes(path, bytes);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MediaDetBadFileTest,
    ::testing::Values(
        BadFile{"missing", [](const std::wstring&) {}, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        BadFile{"empty", [](const std::wstring& p) { testing_support::WriteFileBytes(p, ""); }, VFW_E_INVALID_FILE_FORMAT},
        BadFile{"text", [](const std::wstring& p) { testing_support::WriteFileBytes(p, "not a video at all"); },
                VFW_E_INVALID_FILE_FORMAT},
        BadFile{"truncated_in_the_frames", [](const std::wstring& p) {
                    WriteClip(p, true, 10, 666666);
                    Cut(p, 200000);
                }, VFW_E_INVALID_FILE_FORMAT},
        BadFile{"truncated_in_the_headers", [](const std::wstring& p) {
                    WriteClip(p, true, 10, 666666);
                    Cut(p, 100);
                }, VFW_E_INVALID_FILE_FORMAT}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// A frame chunk shorter than its format says: the structure holds, the bits do not.
TEST(MediaDetTest, AShortFrameFailsGetBitmapBitsWithoutReadingPastIt) {
    win::ComInit com;
    testing_support::TempDir dir(L"det");
    const std::wstring path = dir.File(L"short.avi");
    {
        ComPtr<IStream> file;
        ASSERT_HRESULT_SUCCEEDED(::SHCreateStreamOnFileEx(path.c_str(), STGM_CREATE | STGM_READWRITE, 0, TRUE, nullptr, &file));
        avi::AviWriter writer(file.Get(), {VideoSpec(kYuy2, 16, 320, 240, 666666)}, true, -1);
        const std::vector<BYTE> part(1000, 0x80);
        ASSERT_HRESULT_SUCCEEDED(writer.WriteChunk(0, part.data(), 1000, true, avi::ChunkTimes()));
        ASSERT_HRESULT_SUCCEEDED(writer.Finish());
    }
    ComPtr<IMediaDet> det = NewDetector();
    ASSERT_HRESULT_SUCCEEDED(Open(det.Get(), path));
    std::vector<char> dib(40 + 960 * 240);
    EXPECT_EQ(VFW_E_BUFFER_UNDERFLOW, det->GetBitmapBits(0, nullptr, dib.data(), 320, 240));
}
