// The rules of pictures and clips that need no window: which snapshot clicks count, the root
// and the kilobytes of the free-space measure, the numbers that never take another program's
// file, and the snapshot's JPEG step with the BMPs a filter can leave behind.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <climits>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FileNumbers.h"
#include "FileUtil.h"
#include "FramePattern.h"
#include "FreeSpace.h"
#include "StillJpeg.h"
#include "TempDir.h"
#include "win/ComInit.h"

#include "MediaTestSupport.h"

using namespace testing_support;

namespace {

SYSTEMTIME At(WORD day, WORD hour, WORD minute, WORD second, WORD ms, WORD month = 5) {
    SYSTEMTIME t = {};
    t.wYear = 2024;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    t.wMilliseconds = ms;
    return t;
}

struct SnapCase {
    const char* what;
    SYSTEMTIME last;
    SYSTEMTIME now;
    bool accepted;
};

}  // namespace

TEST(SnapAcceptance, ClicksCountByTheirFieldsOrThreeHundredMillisecondsWithinTheSecond) {
    const SnapCase cases[] = {
        {"250 ms later in the same second", At(7, 10, 15, 30, 100), At(7, 10, 15, 30, 350), false},
        {"299 ms later in the same second", At(7, 10, 15, 30, 100), At(7, 10, 15, 30, 399), false},
        {"300 ms later in the same second", At(7, 10, 15, 30, 100), At(7, 10, 15, 30, 400), true},
        {"the same moment", At(7, 10, 15, 30, 100), At(7, 10, 15, 30, 100), false},
        {"100 ms later, the second greater", At(7, 10, 15, 30, 950), At(7, 10, 15, 31, 50), true},
        {"100 ms later, the minute greater", At(7, 10, 15, 59, 950), At(7, 10, 16, 0, 50), true},
        {"the hour greater", At(7, 10, 59, 59, 999), At(7, 11, 0, 0, 0), true},
        {"the day greater", At(7, 23, 59, 59, 900), At(8, 0, 0, 0, 0), true},
        {"next month, no field greater", At(20, 15, 30, 40, 0), At(3, 9, 10, 20, 0, 6), false},
        {"next month, the second greater", At(20, 15, 30, 40, 0), At(3, 9, 10, 41, 0, 6), true},
        {"next month, same fields, 100 ms later", At(5, 10, 0, 0, 0), At(5, 10, 0, 0, 100, 6), false},
        {"next month, same fields, 300 ms later", At(5, 10, 0, 0, 0), At(5, 10, 0, 0, 300, 6), true},
        {"an earlier clock in the same second", At(7, 10, 15, 30, 500), At(7, 10, 15, 30, 200), false},
    };
    for (const SnapCase& c : cases) EXPECT_EQ(c.accepted, IsSnapAccepted(c.last, c.now)) << c.what;
}

TEST(FreeSpace, TheRootOfAPathIsItsDriveOrShare) {
    const struct {
        const wchar_t* path;
        const wchar_t* root;
    } cases[] = {
        {L"C:\\Users\\x\\Videos\\", L"C:\\"},
        {L"M:\\Videos\\", L"M:\\"},
        {L"M:\\", L"M:\\"},
        {L"C:", L"C:"},
        {L"\\\\server\\share\\dir\\", L"\\\\server\\share\\"},
        {L"\\\\server\\share\\", L"\\\\server\\share\\"},
        {L"\\\\server\\share", L"\\\\server\\share"},
        {L"\\\\server", L"\\\\server"},
        {L"\\\\?\\C:\\Videos\\", L"\\\\?\\C:\\"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        WCHAR path[MAX_PATH];
        ::lstrcpynW(path, c.path, MAX_PATH);
        CutPathToRoot(path);
        EXPECT_EQ(std::wstring(c.root), path) << Narrow(c.path);
    }
}

TEST(FreeSpace, KilobytesOfHugeVolumesStopAtTheLargestCountAndThresholdsCutWholeMegabytes) {
    const ULONGLONG KiB = 1024, MiB = 1024 * KiB, TiB = 1024 * 1024 * MiB;
    const struct {
        ULONGLONG bytes;
        long kb;
    } bytes[] = {
        {0, 0},
        {1023, 0},
        {KiB, 1},
        {1200 * MiB - 1, 1228799},
        {1200 * MiB, 1228800},
        {2 * TiB - KiB, LONG_MAX},   // the largest count that fits
        {2 * TiB, LONG_MAX},
        {5 * TiB + 7, LONG_MAX},
        {ULLONG_MAX, LONG_MAX},
    };
    for (const auto& c : bytes) EXPECT_EQ(c.kb, FreeKBFromBytes(c.bytes)) << c.bytes << " bytes";

    const struct {
        DWORD sectorsPerCluster, bytesPerSector, freeClusters;
        long kb;
    } clusters[] = {
        {8, 512, 0, 0},
        {1, 512, 1, 0},
        {8, 512, 307200, 1228800},
        {8, 512, 536870912, LONG_MAX},         // exactly 2 TiB: a plain 32-bit count would wrap
        {128, 512, 0xFFFFFFFF, LONG_MAX},      // 256 TiB
        {0xFFFFFFFF, 0xFFFFFFFF, 2, LONG_MAX}, // a cluster size beyond any product
        {0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
    };
    for (const auto& c : clusters)
        EXPECT_EQ(c.kb, FreeKBFromClusters(c.sectorsPerCluster, c.bytesPerSector, c.freeClusters))
            << c.sectorsPerCluster << " x " << c.bytesPerSector << " x " << c.freeClusters;

    const struct {
        long kb;
        int mb;
        bool below;
    } thresholds[] = {
        {-1, 1200, true},            // not determinable counts as full
        {1200 * 1024 - 1, 1200, true},
        {1200 * 1024, 1200, false},
        {LONG_MAX, 1200, false},
        {50 * 1024 - 1, 50, true},
        {50 * 1024, 50, false},
        {0, 50, true},
    };
    for (const auto& c : thresholds) EXPECT_EQ(c.below, IsFreeSpaceBelow(c.kb, c.mb)) << c.kb << " KB, " << c.mb << " MB";
}

namespace {

class NumberedFiles : public ::testing::Test {
protected:
    std::wstring Folder() const { return m_dir.Path() + L"\\"; }
    std::wstring Path(const std::wstring& name) const { return m_dir.File(name); }
    void Put(const std::wstring& name, const std::string& bytes) { ASSERT_TRUE(WriteFileBytes(Path(name), bytes)); }

    TempDir m_dir{L"numbers"};
};

}  // namespace

TEST_F(NumberedFiles, ASnapshotNumberPassesOverEveryTakenPictureOrBmpName) {
    Put(L"IMG0000.jpg", "picture");
    Put(L"IMG0001.bmp", "someone's bitmap");
    ASSERT_TRUE(::CreateDirectoryW(Path(L"IMG0002.jpg").c_str(), nullptr));
    Put(L"img0003.JPG", "names are compared without case, as the file system does");
    EXPECT_EQ(4, NextFreeSnapNumber(Folder().c_str(), 0));
    // The number the first scan gave is where the search starts.
    EXPECT_EQ(9, NextFreeSnapNumber(Folder().c_str(), 9));
    Put(L"IMG12345.jpg", "wide numbers keep all their digits");
    EXPECT_EQ(12346, NextFreeSnapNumber(Folder().c_str(), 12345));
    EXPECT_EQ(std::string("someone's bitmap"), ReadFileBytes(Path(L"IMG0001.bmp")));
}

TEST_F(NumberedFiles, AClipNumberPassesOverTakenNamesAndCreatesTheClip) {
    Put(L"AVI0000.avi", "someone's clip");
    ASSERT_TRUE(::CreateDirectoryW(Path(L"AVI0001.avi").c_str(), nullptr));
    bool created = false;
    EXPECT_EQ(2, ReserveClipNumber(Folder().c_str(), 0, &created));
    EXPECT_TRUE(created);
    EXPECT_TRUE(FileExists(Path(L"AVI0002.avi")));
    EXPECT_EQ("someone's clip", ReadFileBytes(Path(L"AVI0000.avi")));
    EXPECT_EQ(3, ReserveClipNumber(Folder().c_str(), 0, &created)) << "the clip just created is taken too";
}

TEST_F(NumberedFiles, AFolderThatIsGoneGivesTheFirstFreeNumberAndCreatesNothing) {
    const std::wstring gone = Folder() + L"gone\\";
    EXPECT_EQ(7, NextFreeSnapNumber(gone.c_str(), 7));
    bool created = true;
    EXPECT_EQ(3, ReserveClipNumber(gone.c_str(), 3, &created));
    EXPECT_FALSE(created);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(gone.c_str()));
}

namespace {

const uint32_t kFrame = 4242;

// A still as the down scaler writes it: 14 + 40 header bytes, then bottom-up rows of B, G, R.
std::string StillBmp(int width, int height, size_t keepPixelBytes = SIZE_MAX, bool topDownRows = false,
                     int bitCount = 24) {
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<BYTE> topDown(stride * height);
    if (width > 0 && height > 0) testbed::FramePattern::RenderBgr24(kFrame, width, height, topDown.data(), stride);
    const size_t fileStride = (static_cast<size_t>(width) * bitCount / 8 + 3) & ~static_cast<size_t>(3);
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;
    file.bfSize = static_cast<DWORD>(54 + fileStride * height);
    file.bfOffBits = 54;
    info.biSize = 40;
    info.biWidth = width;
    info.biHeight = topDownRows ? -height : height;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(bitCount);
    info.biSizeImage = static_cast<DWORD>(fileStride * height);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    for (int n = 0; n < height; ++n) {
        const BYTE* pRow = &topDown[(topDownRows ? n : height - 1 - n) * stride];
        std::string row(fileStride, '\0');
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) row[x * bitCount / 8 + c] = static_cast<char>(pRow[x * 3 + c]);
        bytes += row;
    }
    if (keepPixelBytes != SIZE_MAX) bytes.resize(54 + keepPixelBytes);
    return bytes;
}

// GDI+ running, and the JPEG encoder's class id, as the application has them.
class StillJpegTest : public NumberedFiles {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&m_token, &input, nullptr));
        UINT count = 0, size = 0;
        ASSERT_EQ(Gdiplus::Ok, Gdiplus::DllExports::GdipGetImageEncodersSize(&count, &size));
        std::vector<BYTE> block(size);
        auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
        ASSERT_EQ(Gdiplus::Ok, Gdiplus::DllExports::GdipGetImageEncoders(count, size, encoders));
        for (UINT i = 0; i < count; ++i)
            if (std::wstring(encoders[i].MimeType) == L"image/jpeg") m_jpeg = encoders[i].Clsid;
        ASSERT_NE(GUID_NULL, m_jpeg);
    }
    void TearDown() override {
        if (m_token) Gdiplus::GdiplusShutdown(m_token);
    }

    StillJpegResult Store(const std::wstring& bmp, int* pNumber, const CLSID* pEncoder = nullptr) {
        return StoreBmpAsJpeg(bmp.c_str(), Folder().c_str(), pEncoder ? pEncoder : &m_jpeg, pNumber);
    }
    // Every file of the folder: nothing half-written or temporary stays behind a failure.
    std::vector<std::wstring> Files() const { return apptest::MediaFolders::List(Folder()); }

    win::ComInit m_com;
    ULONG_PTR m_token = 0;
    CLSID m_jpeg = GUID_NULL;
};

}  // namespace

TEST_F(StillJpegTest, AStillBecomesAJpegOfItsOwnSizeUnderTheFirstFreeName) {
    Put(L"IMG0003.bmp", StillBmp(640, 480));
    Put(L"IMG0003.jpg", "someone's picture");
    Put(L"IMG0004.jpg", "another one");
    int number = 3;
    ASSERT_EQ(StillJpegResult::Stored, Store(Path(L"IMG0003.bmp"), &number));
    EXPECT_EQ(5, number);
    const apptest::DecodedPicture picture = apptest::DecodePicture(Path(L"IMG0005.jpg"));
    ASSERT_HRESULT_SUCCEEDED(picture.hr);
    EXPECT_EQ(640u, picture.width);
    EXPECT_EQ(480u, picture.height);
    EXPECT_EQ(kFrame, picture.FrameNumber());
    EXPECT_EQ("someone's picture", ReadFileBytes(Path(L"IMG0003.jpg")));
    EXPECT_EQ("another one", ReadFileBytes(Path(L"IMG0004.jpg")));
    EXPECT_EQ((std::vector<std::wstring>{L"IMG0003.bmp", L"IMG0003.jpg", L"IMG0004.jpg", L"IMG0005.jpg"}), Files());

    // A frame of another size than the one asked of the camera is stored as it is.
    Put(L"IMG0006.bmp", StillBmp(320, 240));
    number = 6;
    ASSERT_EQ(StillJpegResult::Stored, Store(Path(L"IMG0006.bmp"), &number));
    const apptest::DecodedPicture small = apptest::DecodePicture(Path(L"IMG0006.jpg"));
    EXPECT_EQ(320u, small.width);
    EXPECT_EQ(240u, small.height);
    EXPECT_EQ(kFrame, small.FrameNumber());

    // Rows top-down, rows padded to four bytes, and a layout the step does not wrap but decodes.
    const struct {
        const char* what;
        int width;
        bool topDownRows;
        int bitCount;
    } layouts[] = {{"top-down rows", 320, true, 24}, {"padded rows", 322, false, 24}, {"32 bits", 320, false, 32}};
    number = 7;
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.what);
        Put(L"still.bmp", StillBmp(layout.width, 240, SIZE_MAX, layout.topDownRows, layout.bitCount));
        ASSERT_EQ(StillJpegResult::Stored, Store(Path(L"still.bmp"), &number));
        WCHAR name[16];
        _snwprintf(name, 16, L"IMG%04d.jpg", number++);
        const apptest::DecodedPicture picture = apptest::DecodePicture(Path(name));
        EXPECT_EQ(static_cast<UINT>(layout.width), picture.width);
        EXPECT_EQ(240u, picture.height);
        EXPECT_EQ(kFrame, picture.FrameNumber());
    }
}

TEST_F(StillJpegTest, ABmpThatCannotBeReadOrAFailingEncoderOrFolderStoresNothing) {
    const CLSID notAnEncoder = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    const struct {
        const char* what;
        std::string bmp;       // empty: no BMP at all
        const CLSID* encoder;  // null: the JPEG encoder
        bool noEncoder;
        StillJpegResult result;
    } cases[] = {
        {"no BMP was written", "", nullptr, false, StillJpegResult::NoBitmap},
        {"the headers of a filter that saw no frame", StillBmp(0, 0), nullptr, false, StillJpegResult::NoBitmap},
        {"not a bitmap", std::string(4096, 'x'), nullptr, false, StillJpegResult::NoBitmap},
        {"a header cut short", StillBmp(640, 480).substr(0, 30), nullptr, false, StillJpegResult::NoBitmap},
        {"no JPEG encoder", StillBmp(64, 48), nullptr, true, StillJpegResult::NoEncoder},
        {"an encoder that fails", StillBmp(64, 48), &notAnEncoder, false, StillJpegResult::NotSaved},
    };
    for (const auto& c : cases) {
        const std::wstring bmp = Path(L"IMG0000.bmp");
        ::DeleteFileW(bmp.c_str());
        if (!c.bmp.empty()) Put(L"IMG0000.bmp", c.bmp);
        int number = 0;
        const StillJpegResult result =
            c.noEncoder ? StoreBmpAsJpeg(bmp.c_str(), Folder().c_str(), nullptr, &number) : Store(bmp, &number, c.encoder);
        EXPECT_EQ(c.result, result) << c.what;
        EXPECT_EQ(c.bmp.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"IMG0000.bmp"}, Files())
            << c.what << ": only the BMP, which the caller removes";
        if (!c.bmp.empty()) {
            EXPECT_TRUE(::DeleteFileW(bmp.c_str())) << c.what << ": the BMP is held open";
        }
    }

    // The picture folder went away after the BMP was read.
    Put(L"IMG0000.bmp", StillBmp(64, 48));
    int number = 0;
    EXPECT_EQ(StillJpegResult::NotSaved,
              StoreBmpAsJpeg(Path(L"IMG0000.bmp").c_str(), (Folder() + L"gone\\").c_str(), &m_jpeg, &number));
}

TEST_F(StillJpegTest, ABmpWithItsPixelsCutShortStoresNothing) {
    // A disk that filled while the filter wrote: the header promises more than the file holds.
    Put(L"IMG0000.bmp", StillBmp(640, 480, 640 * 3 * 100));
    int number = 0;
    EXPECT_EQ(StillJpegResult::NoBitmap, Store(Path(L"IMG0000.bmp"), &number));
    EXPECT_EQ(std::vector<std::wstring>{L"IMG0000.bmp"}, Files());
    EXPECT_TRUE(::DeleteFileW(Path(L"IMG0000.bmp").c_str())) << "the BMP is not held open";
}
