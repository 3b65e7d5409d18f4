// The thumbnail strip's pieces tested directly: where a picture is placed, picture and clip
// thumbnails by their pixels (GDI+ and the test bed's media detector), the strip's fill and
// the worker's hold on its lock and flag (also when a thumbnail throws), and the AVIFile frame
// grab into "thumb.db".
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <win/ComInit.h>

#include "AviFrameGrab.h"
#include "ClipThumbnail.h"
#include "FileUtil.h"
#include "FramePattern.h"
#include "PictureThumbnail.h"
#include "TempDir.h"
#include "TestMedia.h"
#include "ThumbnailStrip.h"
#include "ThumbnailWorkerScope.h"
#include "resource.h"

using namespace testing_support;
using namespace testmedia;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(220, 20, 30);

BitmapPixels Pixels(HBITMAP hbm) {
    return ReadBitmapPixels(hbm);
}

// A bitmap handle deleted with the object.
class Bitmap {
public:
    explicit Bitmap(HBITMAP h) : m_h(h) {}
    ~Bitmap() {
        if (m_h) ::DeleteObject(m_h);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    HBITMAP Get() const { return m_h; }

private:
    HBITMAP m_h;
};

// Rows (or columns) of a thumbnail that are all within `tolerance` of the colour.
int Rows(const BitmapPixels& p, int y0, int y1, COLORREF c, int tol) {
    return CountNear(Crop(p, 0, y0, p.width, y1 - y0), c, tol) == (y1 - y0) * p.width ? 1 : 0;
}

}  // namespace

struct PlacementCase {
    UINT w, h;
    ThumbnailPlacement place;
};

TEST(ThumbnailPlacement, TheSideThatLimitsFillsAndTheOtherIsCentred) {
    const PlacementCase cases[] = {
        {640, 480, {0, 0, 80, 60}},     // 4:3 fills
        {1280, 720, {0, 7, 80, 45}},    // wider: between white bands
        {600, 800, {17, 0, 45, 60}},    // taller: between white columns
        {160, 120, {0, 0, 80, 60}},     // both scales equal: the width's
        {40, 30, {0, 0, 80, 60}},       // smaller pictures are enlarged
        {1000, 1, {0, 29, 80, 0}},
        {1, 1000, {39, 0, 0, 60}},
    };
    for (const PlacementCase& c : cases) {
        const ThumbnailPlacement p = PlacePictureInThumbnail(c.w, c.h);
        EXPECT_EQ(c.place.x0, p.x0) << c.w << "x" << c.h;
        EXPECT_EQ(c.place.y0, p.y0) << c.w << "x" << c.h;
        EXPECT_EQ(c.place.dw, p.dw) << c.w << "x" << c.h;
        EXPECT_EQ(c.place.dh, p.dh) << c.w << "x" << c.h;
    }
}

class PictureThumbnails : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gdiplus.Ok()); }
    BitmapPixels ThumbOf(int w, int h) {
        const std::wstring path = dir.File(L"p" + std::to_wstring(w) + L"x" + std::to_wstring(h) + L".jpg");
        EXPECT_TRUE(WriteSolidJpeg(path, w, h, kRed));
        Bitmap thumb(MakePictureThumbnail(path.c_str()));
        EXPECT_TRUE(thumb.Get());
        return Pixels(thumb.Get());
    }
    GdiplusSession gdiplus;
    TempDir dir{L"thumbs"};
};

// 640x480 fills 80x60; 1280x720 is 80x45 at (0, 7) between white bands; 600x800 is 45x60 at
// (17, 0) between white columns.
TEST_F(PictureThumbnails, APictureFitsAndIsCentredOnWhite) {
    const BitmapPixels vga = ThumbOf(640, 480);
    ASSERT_EQ(80, vga.width);
    ASSERT_EQ(60, vga.height);
    EXPECT_EQ(80 * 60, CountNear(vga, kRed, 12));

    const BitmapPixels wide = ThumbOf(1280, 720);
    ASSERT_EQ(80, wide.width);
    EXPECT_EQ(1, Rows(wide, 0, 7, kWhite, 0));      // rows 0 to 6
    EXPECT_EQ(1, Rows(wide, 8, 51, kRed, 12));      // the picture, 45 rows from row 7
    EXPECT_EQ(1, Rows(wide, 53, 60, kWhite, 0));    // below it

    const BitmapPixels tall = ThumbOf(600, 800);
    ASSERT_EQ(80, tall.width);
    EXPECT_EQ(17 * 60, CountNear(Crop(tall, 0, 0, 17, 60), kWhite, 0));
    EXPECT_EQ(43 * 60, CountNear(Crop(tall, 18, 0, 43, 60), kRed, 12));   // 45 columns from column 17
    EXPECT_EQ(17 * 60, CountNear(Crop(tall, 63, 0, 17, 60), kWhite, 0));
}

// What cannot be read gives none (the worker puts the white thumbnail in its place). Wine's
// decoder reads no JPEG cut short, not even one that lacks only its end marker (measured).
TEST_F(PictureThumbnails, WhatCannotBeReadGivesNoThumbnailAndTheWhiteOneIsAllWhite) {
    ASSERT_TRUE(WriteRandomFile(dir.File(L"random.jpg"), 5000, 7));
    ASSERT_TRUE(WriteFileBytes(dir.File(L"empty.jpg"), ""));
    ASSERT_TRUE(WriteSolidJpeg(dir.File(L"cut.jpg"), 640, 480, kRed));
    ASSERT_TRUE(TruncateFile(dir.File(L"cut.jpg"), 600));
    for (const wchar_t* name : {L"random.jpg", L"empty.jpg", L"missing.jpg", L"cut.jpg"}) {
        Bitmap thumb(MakePictureThumbnail(dir.File(name).c_str()));
        EXPECT_FALSE(thumb.Get()) << Narrow(name);
    }

    Bitmap white(MakeWhiteThumbnail());
    const BitmapPixels p = Pixels(white.Get());
    ASSERT_EQ(80, p.width);
    ASSERT_EQ(60, p.height);
    EXPECT_EQ(80 * 60, p.Count(kWhite));
}

// Clips through the test bed's media detector (registered in the prefix).
class ClipThumbnails : public testing::Test {
protected:
    BitmapPixels ThumbOf(const std::wstring& path) {
        Bitmap thumb(MakeClipThumbnail(path.c_str(), ::GetModuleHandleW(nullptr)));
        if (!thumb.Get()) return BitmapPixels();
        return Pixels(thumb.Get());
    }
    static BitmapPixels Badge() {
        Bitmap badge(static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_VIDEO_BADGE),
                                                       IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS)));
        return Pixels(badge.Get());
    }
    win::ComInit com{COINIT_MULTITHREADED};
    TempDir dir{L"clips"};
};

// A clip of 2 seconds or more shows its frame at 2.5 s, one of 1.9 s its first frame, each with
// the badge; the detector walks the chunks, not the index, so a broken index changes nothing.
TEST_F(ClipThumbnails, AClipShowsItsFrameAtTwoAndAHalfOrItsFirstWithTheBadge) {
    ClipSpec spec;
    spec.frames = 30;   // 3 s
    ASSERT_TRUE(WritePatternClip(dir.File(L"AVI0001.avi"), spec));
    const BitmapPixels p = ThumbOf(dir.File(L"AVI0001.avi"));
    ASSERT_EQ(80, p.width);
    ASSERT_EQ(60, p.height);
    uint32_t number = 0;
    ASSERT_TRUE(ThumbnailFrameNumber(p, &number));
    EXPECT_EQ(FrameNumberAt(spec, 2.5), number);

    const BitmapPixels badge = Badge();
    ASSERT_EQ(16, badge.width);
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (p.At(60 + x, 40 + y) != badge.At(x, y)) ++differing;
    EXPECT_EQ(0, differing);

    ClipSpec shortClip;
    shortClip.frames = 19;   // 1.9 s
    shortClip.firstNumber = 500;
    ASSERT_TRUE(WritePatternClip(dir.File(L"AVI0002.avi"), shortClip));
    ASSERT_TRUE(ThumbnailFrameNumber(ThumbOf(dir.File(L"AVI0002.avi")), &number));
    EXPECT_EQ(500u, number);

    ASSERT_TRUE(WritePatternClip(dir.File(L"AVI0003.avi"), spec));
    ASSERT_TRUE(BreakAviIndex(dir.File(L"AVI0003.avi")));
    ASSERT_TRUE(ThumbnailFrameNumber(ThumbOf(dir.File(L"AVI0003.avi")), &number));
    EXPECT_EQ(FrameNumberAt(spec, 2.5), number);
}

TEST_F(ClipThumbnails, AClipWhoseFrameCannotBeTakenGivesNone) {
    ClipSpec good;
    ASSERT_TRUE(WritePatternClip(dir.File(L"cut.avi"), good));
    ASSERT_TRUE(TruncateFile(dir.File(L"cut.avi"), 3000));
    ClipSpec sound;
    sound.audioOnly = true;
    ASSERT_TRUE(WritePatternClip(dir.File(L"sound.avi"), sound));
    ASSERT_TRUE(WriteFileBytes(dir.File(L"empty.avi"), ""));
    ASSERT_TRUE(WriteRandomFile(dir.File(L"random.avi"), 20000, 3));
    for (const wchar_t* name : {L"cut.avi", L"sound.avi", L"empty.avi", L"random.avi", L"missing.avi"})
        EXPECT_TRUE(ThumbOf(dir.File(name)).pixels.empty()) << Narrow(name);
}

// The strip, filled on this thread (the list's own), with thumbnails of known colours.
class StripFill : public testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&icc);
        parent = ::CreateWindowExW(0, L"STATIC", L"strip", WS_POPUP, 0, 0, 700, 120, nullptr, nullptr, nullptr, nullptr);
        list = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                 WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_ALIGNLEFT | LVS_SHOWSELALWAYS, 0, 0, 680, 100,
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_THUMBNAIL_LIST)), nullptr,
                                 nullptr);
        images = ImageList_Create(80, 60, ILC_COLOR24, 0, 1);
        ASSERT_TRUE(list && images);
        ::SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
        ::SendMessageW(list, LVM_SETICONSPACING, 0, MAKELPARAM(88, 68));
    }
    void TearDown() override {
        if (parent) ::DestroyWindow(parent);
        if (images) ImageList_Destroy(images);
    }
    int Items() const { return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }
    POINT Position(int k) const {
        POINT pt = {};
        ::SendMessageW(list, LVM_GETITEMPOSITION, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&pt));
        return pt;
    }
    BitmapPixels Image(int k) const {
        IMAGEINFO info = {};
        if (!ImageList_GetImageInfo(images, k, &info)) return BitmapPixels();
        return Crop(ReadBitmapPixels(info.hbmImage), info.rcImage.left, info.rcImage.top, 80, 60);
    }
    static HBITMAP Solid(COLORREF colour) {
        HBITMAP hbm = MakeWhiteThumbnail();
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, hbm);
        HBRUSH brush = ::CreateSolidBrush(colour);
        RECT all = {0, 0, 80, 60};
        ::FillRect(dc, &all, brush);
        ::DeleteObject(brush);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        return hbm;
    }

    HWND parent = nullptr;
    HWND list = nullptr;
    HIMAGELIST images = nullptr;
    std::atomic<bool> stop{false};
    std::vector<CString> paths;   // what the maker was asked for
};

TEST_F(StripFill, OneItemAndImagePerNameInOneRowClipsFromTheVideoFolder) {
    const std::vector<CString> names = {L"AVI0001.avi", L"AVI0002.AVI", L"IMG0001.jpg", L"IMG0002.avi.jpg"};
    const int n = FillThumbnailStrip(list, images, names, L"P:\\", L"V:\\", stop, [&](const CString& path, bool bClip) {
        paths.push_back(path + (bClip ? L" clip" : L" picture"));
        return Solid(bClip ? RGB(0, 0, 200) : RGB(0, 200, 0));
    });
    EXPECT_EQ(4, n);
    ASSERT_EQ(4, Items());
    EXPECT_EQ(4, ImageList_GetImageCount(images));
    EXPECT_EQ((std::vector<CString>{L"V:\\AVI0001.avi clip", L"P:\\AVI0002.AVI picture", L"P:\\IMG0001.jpg picture",
                                    L"V:\\IMG0002.avi.jpg clip"}),
              paths);
    const COLORREF expected[] = {RGB(0, 0, 200), RGB(0, 200, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(6 + 86 * k, Position(k).x) << k;
        EXPECT_EQ(Position(0).y, Position(k).y) << k;
        EXPECT_EQ(80 * 60, Image(k).Count(expected[k])) << k;
        WCHAR text[16] = L"?";
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = k;
        item.pszText = text;
        item.cchTextMax = 16;
        ASSERT_TRUE(::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        EXPECT_EQ(k, item.iImage);
        EXPECT_STREQ(L"", text);
    }
}

TEST_F(StripFill, AThumbnailThatFailsOrThrowsIsWhiteAndTheNextItemStandsForTheNextName) {
    const std::vector<CString> names = {L"AVI0001.avi", L"AVI0002.avi", L"AVI0003.avi", L"IMG0001.jpg"};
    FillThumbnailStrip(list, images, names, L"P:\\", L"V:\\", stop, [&](const CString& path, bool) -> HBITMAP {
        if (path.Find(L"0001.avi") >= 0) throw std::runtime_error("frame grab");
        if (path.Find(L"0002.avi") >= 0) throw new CFileException(CFileException::genericException);
        if (path.Find(L"0003.avi") >= 0) return nullptr;
        return Solid(RGB(0, 200, 0));
    });
    ASSERT_EQ(4, Items());
    for (int k = 0; k < 3; ++k) EXPECT_EQ(80 * 60, Image(k).Count(kWhite)) << k;
    EXPECT_EQ(80 * 60, Image(3).Count(RGB(0, 200, 0)));
}

TEST_F(StripFill, ARefillStartsFromNothingStopsWhenAskedAndNoNamesLeaveAnEmptyStrip) {
    auto green = [](const CString&, bool) { return Solid(RGB(0, 200, 0)); };
    FillThumbnailStrip(list, images, {L"IMG0001.jpg", L"IMG0002.jpg", L"IMG0003.jpg"}, L"P:\\", L"V:\\", stop, green);
    LVITEMW selected = {};
    selected.stateMask = selected.state = LVIS_SELECTED;
    ::SendMessageW(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&selected));
    FillThumbnailStrip(list, images, {L"IMG0004.jpg", L"IMG0005.jpg"}, L"P:\\", L"V:\\", stop, green);
    EXPECT_EQ(2, Items());
    EXPECT_EQ(2, ImageList_GetImageCount(images));
    EXPECT_EQ(0, ::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0));
    EXPECT_EQ(0, FillThumbnailStrip(list, images, {}, L"P:\\", L"V:\\", stop, green));
    EXPECT_EQ(0, Items());
    EXPECT_EQ(0, ImageList_GetImageCount(images));

    // Asked to stop (the window goes): no name after the current one.
    const int n = FillThumbnailStrip(list, images, {L"IMG0001.jpg", L"IMG0002.jpg", L"IMG0003.jpg", L"IMG0004.jpg"},
                                     L"P:\\", L"V:\\", stop, [&](const CString& path, bool) {
                                         if (path.Find(L"0002") >= 0) stop = true;
                                         return Solid(RGB(0, 200, 0));
                                     });
    EXPECT_EQ(2, n);
    EXPECT_EQ(2, Items());
}

// The worker as the application runs it: on a thread of its own while this (the list's) thread
// serves messages. Whatever throws inside, the lock is free and the flag clear afterwards.
class Worker : public StripFill {
protected:
    void SetUp() override {
        StripFill::SetUp();
        ::InitializeCriticalSection(&lock);
    }
    void TearDown() override {
        ::DeleteCriticalSection(&lock);
        StripFill::TearDown();
    }
    // Runs the job on a thread, serving this thread's messages until the flag is clear.
    void Run(ThumbnailJob job) {
        job.pLock = &lock;
        job.pUpdating = &updating;
        job.hList = list;
        job.hImages = images;
        job.pImageDir = &imageDir;
        job.pVideoDir = &videoDir;
        job.pStop = &stop;
        updating = true;
        std::thread worker([job] { RunThumbnailWorker(job); });
        const ULONGLONG deadline = ::GetTickCount64() + 30000;
        while (updating && ::GetTickCount64() < deadline) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        }
        worker.join();
    }
    bool LockIsFree() {
        if (!::TryEnterCriticalSection(&lock)) return false;
        ::LeaveCriticalSection(&lock);
        return true;
    }

    CRITICAL_SECTION lock;
    std::atomic<bool> updating{false};
    CString imageDir = L"P:\\";
    CString videoDir = L"V:\\";
};

TEST_F(Worker, AClipWhoseFrameGrabThrowsStillLetsGoOfTheLockAndClearsTheFlag) {
    const std::vector<CString> names = {L"AVI0001.avi", L"IMG0001.jpg"};
    int filled = -1;
    ThumbnailJob job = {};
    job.pNames = &names;
    job.maker = [](const CString&, bool bClip) -> HBITMAP {
        if (bClip) throw std::runtime_error("frame grab");
        return Solid(RGB(0, 200, 0));
    };
    job.afterFill = [&](HWND, int n) { filled = n; };
    Run(job);
    EXPECT_FALSE(updating);
    EXPECT_TRUE(LockIsFree());
    EXPECT_EQ(2, filled);
    ASSERT_EQ(2, Items());
    EXPECT_EQ(80 * 60, Image(0).Count(kWhite));

    // An exception after the fill (where the application selects an item) too.
    job.afterFill = [](HWND, int) { throw std::runtime_error("after the fill"); };
    Run(job);
    EXPECT_FALSE(updating);
    EXPECT_TRUE(LockIsFree());
}

TEST(WorkerScope, HoldsTheLockUntilItGoesThenClearsTheFlag) {
    CRITICAL_SECTION lock;
    ::InitializeCriticalSection(&lock);
    std::atomic<bool> updating{true};
    std::atomic<bool> heldMeanwhile{false};
    std::thread worker([&] {
        try {
            ThumbnailWorkerScope scope(lock, updating);
            std::thread other([&] {
                heldMeanwhile = !::TryEnterCriticalSection(&lock);
                if (!heldMeanwhile) ::LeaveCriticalSection(&lock);
            });
            other.join();
            throw std::runtime_error("leaves through an exception");
        } catch (const std::exception&) {
        }
    });
    worker.join();
    EXPECT_TRUE(heldMeanwhile);
    EXPECT_FALSE(updating);
    EXPECT_TRUE(::TryEnterCriticalSection(&lock));
    ::LeaveCriticalSection(&lock);
    ::DeleteCriticalSection(&lock);
}

// The frame grab that nothing in the application calls: frame 30 through the AVIFile functions,
// written as "thumb.db".
class AviFrameGrab : public testing::Test {
protected:
    std::wstring Folder() const { return dir.Path() + L"\\"; }
    TempDir dir{L"grab"};
};

TEST_F(AviFrameGrab, WritesFrame30AsABitmapFile) {
    ClipSpec spec;
    spec.frames = 40;
    ASSERT_TRUE(WritePatternClip(dir.File(L"AVI0001.avi"), spec));
    EXPECT_EQ(1, GrabAviFrameTo(dir.File(L"AVI0001.avi").c_str(), Folder().c_str()));
    const std::string bmp = ReadFileBytes(dir.File(L"thumb.db"));
    ASSERT_GE(bmp.size(), 54u);
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    std::memcpy(&fh, bmp.data(), sizeof(fh));
    std::memcpy(&ih, bmp.data() + sizeof(fh), sizeof(ih));
    EXPECT_EQ(0x4D42, fh.bfType);
    EXPECT_EQ(54u, fh.bfOffBits);
    EXPECT_EQ(54u + ih.biSizeImage, fh.bfSize);
    EXPECT_EQ(fh.bfSize, bmp.size());
    EXPECT_EQ(spec.width, ih.biWidth);
    ASSERT_EQ(24, ih.biBitCount);
    uint32_t number = 0;
    const auto* pixels = reinterpret_cast<const uint8_t*>(bmp.data() + 54);
    ASSERT_TRUE(testbed::FramePattern::DecodeBgr24(pixels, ih.biWidth, std::abs(ih.biHeight),
                                                  static_cast<size_t>((ih.biWidth * 3 + 3) & ~3), ih.biHeight > 0,
                                                  &number));
    EXPECT_EQ(spec.firstNumber + 30, number);

    // A broken index: frame 30 or nothing, never a crash.
    ::DeleteFileW(dir.File(L"thumb.db").c_str());
    ASSERT_TRUE(BreakAviIndex(dir.File(L"AVI0001.avi")));
    const int written = GrabAviFrameTo(dir.File(L"AVI0001.avi").c_str(), Folder().c_str());
    EXPECT_EQ(written == 1, FileExists(dir.File(L"thumb.db")));
}

TEST_F(AviFrameGrab, AClipWithoutFrame30OrNoClipWritesNothing) {
    ClipSpec spec;
    spec.frames = 20;
    ASSERT_TRUE(WritePatternClip(dir.File(L"short.avi"), spec));
    ASSERT_TRUE(WriteRandomFile(dir.File(L"random.avi"), 20000, 5));
    ASSERT_TRUE(WriteFileBytes(dir.File(L"empty.avi"), ""));
    for (const wchar_t* name : {L"short.avi", L"random.avi", L"empty.avi", L"missing.avi"}) {
        EXPECT_EQ(0, GrabAviFrameTo(dir.File(name).c_str(), Folder().c_str())) << Narrow(name);
        EXPECT_FALSE(FileExists(dir.File(L"thumb.db"))) << Narrow(name);
    }
}

TEST_F(AviFrameGrab, SaveThumbDbWritesTheHeaderAndThePixelsBehindIt) {
    struct {
        BITMAPINFOHEADER header;
        BYTE pixels[16];
    } dib = {};
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = 2;
    dib.header.biHeight = 2;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 24;
    dib.header.biSizeImage = 16;
    for (int i = 0; i < 16; ++i) dib.pixels[i] = static_cast<BYTE>(i + 1);
    EXPECT_EQ(1, SaveThumbDbTo(&dib.header, Folder().c_str()));
    const std::string bmp = ReadFileBytes(dir.File(L"thumb.db"));
    ASSERT_EQ(54u + 16u, bmp.size());
    EXPECT_EQ(0, std::memcmp(bmp.data() + 14, &dib, 40 + 16));

    dib.header.biSizeImage = 0;
    ::DeleteFileW(dir.File(L"thumb.db").c_str());
    EXPECT_EQ(0, SaveThumbDbTo(&dib.header, Folder().c_str()));
    EXPECT_FALSE(FileExists(dir.File(L"thumb.db")));
    dib.header.biSizeImage = 16;
    EXPECT_EQ(0, SaveThumbDbTo(&dib.header, (Folder() + L"missing\\").c_str()));
}
