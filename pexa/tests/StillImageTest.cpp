// The still picture: CaptureStillImage's copy and the BMP file it writes, through a filter in
// a Wine filter graph.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>

#include <cstring>
#include <string>
#include <vector>

#include "FileUtil.h"
#include "FilterRig.h"
#include "StillImageBuffer.h"
#include "TempDir.h"
#include "VideoTypes.h"

using namespace pexatest;
using dshowtest::MakeVideoType;
using dshowtest::PatternBytes;
using testing_support::FileExists;
using testing_support::ReadFileBytes;
using testing_support::TempDir;

namespace {

template <typename T>
T Read(const std::string& file, size_t offset) {
    T v{};
    if (offset + sizeof(T) <= file.size()) std::memcpy(&v, file.data() + offset, sizeof(T));
    return v;
}

// The 54 header bytes of a width x height still.
void ExpectHeaders(const std::string& file, LONG width, LONG height) {
    const DWORD pixels = static_cast<DWORD>(width * height * 3);
    ASSERT_EQ(54u + pixels, file.size());
    EXPECT_EQ("BM", file.substr(0, 2));
    EXPECT_EQ(54u + pixels, Read<DWORD>(file, 2));
    EXPECT_EQ(0u, Read<DWORD>(file, 6));  // both reserved words
    EXPECT_EQ(54u, Read<DWORD>(file, 10));
    EXPECT_EQ(40u, Read<DWORD>(file, 14));
    EXPECT_EQ(width, Read<LONG>(file, 18));
    EXPECT_EQ(height, Read<LONG>(file, 22));
    EXPECT_EQ(1, Read<WORD>(file, 26));
    EXPECT_EQ(24, Read<WORD>(file, 28));
    EXPECT_EQ(0u, Read<DWORD>(file, 30));
    EXPECT_EQ(pixels, Read<DWORD>(file, 34));
    EXPECT_EQ(std::string(16, '\0'), file.substr(38, 16));
}

std::string Pixels(const std::string& file) {
    return file.size() > 54 ? file.substr(54) : std::string();
}

// The BMP pixels of a YUY2 frame, worked out here pixel by pixel from the BT.601 formula
// (16.16 fixed point, as the filter documents it): output row r is source line height-1-r,
// whose pixel x takes Y at byte 2x and the pair's U and V at bytes 4(x/2)+1 and 4(x/2)+3.
std::string ExpectedYuy2Pixels(const std::string& frame, LONG width, LONG height) {
    auto clamp = [](int v) { return static_cast<char>(v < 0 ? 0 : v > 255 ? 255 : v); };
    std::string out;
    out.reserve(static_cast<size_t>(width * height * 3));
    const size_t pitch = static_cast<size_t>(width) * 2;
    for (LONG r = 0; r < height; ++r) {
        const size_t line = pitch * static_cast<size_t>(height - 1 - r);
        for (LONG x = 0; x < width; ++x) {
            const int y = static_cast<BYTE>(frame[line + 2 * static_cast<size_t>(x)]);
            const int u = static_cast<BYTE>(frame[line + 4 * static_cast<size_t>(x / 2) + 1]);
            const int v = static_cast<BYTE>(frame[line + 4 * static_cast<size_t>(x / 2) + 3]);
            const int c = (y - 16) * 76284, d = u - 128, e = v - 128;
            out += clamp((c + 132252 * d) >> 16);
            out += clamp((c - 53281 * e - 25624 * d) >> 16);
            out += clamp((c + 104595 * e) >> 16);
        }
    }
    return out;
}

std::string Repeat(const char (&bgr)[4], size_t pixels) {
    std::string s;
    s.reserve(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) s.append(bgr, 3);
    return s;
}

}  // namespace

// --- files of streamed frames ------------------------------------------------------------

struct FileCase {
    const char* name;
    GUID subtype;
    LONG width, height;
    bool crop;
    LONG outHeight;
    DWORD offset;
};

class StillFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(StillFileTest, WritesTheLastFrameAsABottomUpBmp) {
    const FileCase& c = GetParam();
    TempDir dir(L"still");
    FilterRig rig(MakeVideoType(c.subtype, c.width, c.height));
    if (c.crop) rig.pFilter->put_CropImage(TRUE);
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    ASSERT_TRUE(rig.RunFrames(2));

    const std::wstring path = dir.File(L"IMG0001.bmp");
    EXPECT_EQ(S_OK, rig.pFilter->CaptureStillImage(nullptr, 0, path.c_str()));
    const std::string file = ReadFileBytes(path);
    ExpectHeaders(file, c.width, c.outHeight);
    const size_t bytesPerPixel = c.subtype == MEDIASUBTYPE_RGB24 ? 3 : 2;
    const std::string frame = PatternBytes(1, c.offset, static_cast<size_t>(c.width * c.outHeight) * bytesPerPixel);
    if (c.subtype == MEDIASUBTYPE_RGB24)
        EXPECT_TRUE(Pixels(file) == frame) << "RGB24 pixels are written unchanged";
    else
        EXPECT_TRUE(Pixels(file) == ExpectedYuy2Pixels(frame, c.width, c.outHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StillFileTest,
    ::testing::Values(FileCase{"yuy2_640x480", MEDIASUBTYPE_YUY2, 640, 480, false, 480, 0},  // 921654 bytes
                      FileCase{"yuy2_1280x800_cropped", MEDIASUBTYPE_YUY2, 1280, 800, true, 720, 102400},
                      FileCase{"rgb24_1280x800_cropped", MEDIASUBTYPE_RGB24, 1280, 800, true, 720, 153600},
                      FileCase{"rgb24_320x240", MEDIASUBTYPE_RGB24, 320, 240, false, 240, 0}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

struct ColourCase {
    const char* name;
    BYTE y, u, v;
    char bgr[4];
};

class StillColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(StillColourTest, ConvertsYuy2WithTheFixedPointFormula) {
    const ColourCase& c = GetParam();
    TempDir dir(L"colour");
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_YUY2, 160, 120));
    rig.pSource->SetFill([&c](int, BYTE* p, LONG size) {
        for (LONG i = 0; i + 3 < size; i += 4) {
            p[i] = c.y;
            p[i + 1] = c.u;
            p[i + 2] = c.y;
            p[i + 3] = c.v;
        }
    });
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    ASSERT_TRUE(rig.RunFrames(1));
    const std::wstring path = dir.File(L"c.bmp");
    rig.pFilter->CaptureStillImage(nullptr, 0, path.c_str());
    const std::string file = ReadFileBytes(path);
    ExpectHeaders(file, 160, 120);
    EXPECT_TRUE(Pixels(file) == Repeat(c.bgr, 160 * 120));
}

INSTANTIATE_TEST_SUITE_P(Table, StillColourTest,
                         ::testing::Values(ColourCase{"white_235", 235, 128, 128, "\xFE\xFE\xFE"},
                                           ColourCase{"black_16", 16, 128, 128, "\x00\x00\x00"},
                                           ColourCase{"clamped_255", 255, 128, 128, "\xFF\xFF\xFF"},
                                           ColourCase{"bt601_red", 81, 90, 240, "\x00\x00\xFE"}),
                         [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// --- stills without frames -----------------------------------------------------------------

TEST(StillWithoutFramesTest, ZeroBufferGivesGreenForYuy2AndBlackForRgb24) {
    TempDir dir(L"zero");
    const char green[4] = "\x00\x87\x00";  // 0, 135, 0
    const char black[4] = "\x00\x00\x00";
    for (bool yuy2 : {true, false}) {
        SCOPED_TRACE(yuy2 ? "YUY2" : "RGB24");
        FilterRig rig(MakeVideoType(yuy2 ? MEDIASUBTYPE_YUY2 : MEDIASUBTYPE_RGB24, 176, 144));
        ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
        const std::wstring path = dir.File(yuy2 ? L"y.bmp" : L"r.bmp");
        rig.pFilter->CaptureStillImage(nullptr, 0, path.c_str());
        const std::string file = ReadFileBytes(path);
        ExpectHeaders(file, 176, 144);
        EXPECT_TRUE(Pixels(file) == Repeat(yuy2 ? green : black, 176 * 144));
    }
}

TEST(StillWithoutFramesTest, NeverConnectedGivesTheHeadersAlone) {
    TempDir dir(L"empty");
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_YUY2, 640, 480));
    const std::wstring path = dir.File(L"e.bmp");
    std::string buffer(64, '\x5A');
    EXPECT_EQ(S_OK, rig.pFilter->CaptureStillImage(reinterpret_cast<BYTE*>(&buffer[0]), 64, path.c_str()));
    ExpectHeaders(ReadFileBytes(path), 0, 0);
    EXPECT_EQ(std::string(64, '\x5A'), buffer) << "nothing to copy before a connection";
}

// --- buffers and paths ----------------------------------------------------------------------

TEST(StillTargetTest, BuffersGetAtMostTheirSizeAndTheFileStaysWhole) {
    TempDir dir(L"buf");
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_RGB24, 640, 480));
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    ASSERT_TRUE(rig.RunFrames(1));
    const std::string frame = PatternBytes(0, 0, 921600);

    std::string small(1000 + 16, '\x5A');
    const std::wstring path = dir.File(L"small.bmp");
    EXPECT_EQ(S_OK, rig.pFilter->CaptureStillImage(reinterpret_cast<BYTE*>(&small[0]), 1000, path.c_str()));
    EXPECT_TRUE(small.substr(0, 1000) == frame.substr(0, 1000));
    EXPECT_EQ(std::string(16, '\x5A'), small.substr(1000));
    EXPECT_TRUE(Pixels(ReadFileBytes(path)) == frame);

    const std::wstring nullBuffer = dir.File(L"null.bmp");
    EXPECT_EQ(S_OK, rig.pFilter->CaptureStillImage(nullptr, 0, nullBuffer.c_str()));
    EXPECT_TRUE(Pixels(ReadFileBytes(nullBuffer)) == frame);
}

TEST(StillTargetTest, UnusablePathsWriteNothingAndAnswerOk) {
    TempDir dir(L"paths");
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_RGB24, 320, 240));
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    ASSERT_TRUE(rig.RunFrames(1));

    const std::wstring missing = dir.File(L"no such folder\\IMG0001.bmp");
    EXPECT_EQ(S_OK, rig.pFilter->CaptureStillImage(nullptr, 0, missing.c_str()));
    EXPECT_FALSE(FileExists(missing));
    EXPECT_EQ(S_OK, rig.pFilter->CaptureStillImage(nullptr, 0, nullptr));

    // An existing file is never written over.
    const std::wstring existing = dir.File(L"IMG0002.bmp");
    ASSERT_TRUE(testing_support::WriteFileBytes(existing, "user data"));
    EXPECT_EQ(S_OK, rig.pFilter->CaptureStillImage(nullptr, 0, existing.c_str()));
    EXPECT_EQ("user data", ReadFileBytes(existing));
}

TEST(StillTargetTest, FrameLargerThanTheStillBufferIsCutThere) {
    TempDir dir(L"big");
    const DWORD size = 1920 * 1080 * 3;  // 6220800 > 5242880
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_RGB24, 1920, 1080));
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    ASSERT_TRUE(rig.RunFrames(1));
    ASSERT_EQ(1u, rig.pSink->Samples().size());
    EXPECT_TRUE(rig.pSink->Samples()[0].data == PatternBytes(0, 0, size)) << "the stream itself is whole";

    std::string buffer(size, '\x5A');
    const std::wstring path = dir.File(L"big.bmp");
    rig.pFilter->CaptureStillImage(reinterpret_cast<BYTE*>(&buffer[0]), size, path.c_str());
    EXPECT_TRUE(buffer.substr(0, kStillImageBufferSize) == PatternBytes(0, 0, kStillImageBufferSize));
    EXPECT_EQ(std::string(size - kStillImageBufferSize, '\x5A'), buffer.substr(kStillImageBufferSize));
    const std::string file = ReadFileBytes(path);
    ExpectHeaders(file, 1920, 1080);
    EXPECT_TRUE(Pixels(file) == PatternBytes(0, 0, kStillImageBufferSize) + std::string(size - kStillImageBufferSize, '\0'));
}

// --- a still while frames stream ----------------------------------------------------------

TEST(StillWhileStreamingTest, IsNeverMixedFromTwoFrames) {
    TempDir dir(L"live");
    const size_t size = 640 * 480 * 3;
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_RGB24, 640, 480));
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    rig.pSource->SetFrameCount(-1);
    rig.pSink->SetKeepBytes(0);
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Run());
    ASSERT_TRUE(rig.pSink->WaitForSamples(1, 10000));

    std::vector<int> framesSeen;
    std::string buffer(size, '\0');
    for (int i = 0; i < 40; ++i) {
        const std::wstring path = dir.File(L"s" + std::to_wstring(i) + L".bmp");
        ASSERT_EQ(S_OK, rig.pFilter->CaptureStillImage(reinterpret_cast<BYTE*>(&buffer[0]), size, path.c_str()));
        // Byte 0 of frame f is 17 f + 1 (mod 256); 241 is 17's inverse.
        const int frame = ((static_cast<BYTE>(buffer[0]) - 1) * 241) & 0xFF;
        ASSERT_TRUE(buffer == PatternBytes(frame, 0, size)) << "still " << i << " mixes frames";
        ASSERT_TRUE(Pixels(ReadFileBytes(path)) == buffer) << "file and copy differ in still " << i;
        if (framesSeen.empty() || framesSeen.back() != frame) framesSeen.push_back(frame);
        ::Sleep(5);
    }
    rig.graph.Stop();
    EXPECT_GT(framesSeen.size(), 1u) << "frames did not stream during the stills";
}
