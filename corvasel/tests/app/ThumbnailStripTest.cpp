// The thumbnail strip end to end, checked by the screen's pixels: pictures scaled to fit and
// centred on white, clips by their frame (the test camera's frame number read back) with the
// film-strip badge, white for what cannot be read, each item still standing for its own file;
// and a folder of damaged and odd files: no crash, no hang, the numbers, and a delete that
// loses nothing while another program holds a file open.
#include <gtest/gtest.h>
#include <win/UniqueHandle.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "AppUser.h"
#include "MediaFixture.h"
#include "OpenHandlerLog.h"
#include "MediaActions.h"
#include "MediaTestSupport.h"
#include "StripView.h"

using namespace apptest;
using namespace testmedia;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(220, 20, 30);
const COLORREF kGreen = RGB(20, 200, 40);
const COLORREF kBlue = RGB(30, 40, 210);
const int kTolerance = 16;

int Near(const BitmapPixels& p, int x, int y, int w, int h, COLORREF c, int tolerance = kTolerance) {
    return Crop(p, x, y, w, h).Count(c, tolerance);
}

// The film-strip badge as the application loads it (bitmap 150 of corvasel.exe).
BitmapPixels Badge(const std::wstring& exe) {
    BitmapPixels out;
    HMODULE module = ::LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return out;
    HBITMAP badge = static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(150), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    if (badge) {
        out = ReadBitmapPixels(badge);
        ::DeleteObject(badge);
    }
    ::FreeLibrary(module);
    return out;
}

bool HasBadge(const BitmapPixels& thumb, const BitmapPixels& badge) {
    return badge.width == 16 && Crop(thumb, 60, 40, 16, 16).pixels == badge.pixels;
}

// The files of a folder whose names the application makes or uses (IMG, AVI, with or without
// the underscore of a temporary name).
std::vector<std::wstring> ApplicationFiles(const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const std::wstring& name : MediaFolders::List(folder))
        for (const wchar_t* prefix : {L"IMG", L"AVI", L"_IMG", L"_AVI"})
            if (_wcsnicmp(name.c_str(), prefix, wcslen(prefix)) == 0) {
                names.push_back(name);
                break;
            }
    return names;
}

}  // namespace

TEST(ThumbnailStrip, PicturesFitOnWhiteClipsShowTheirFrameWithTheBadgeAndWhatCannotBeReadIsWhite) {
    MediaFolders media;
    MediaFixture files;
    ClipSpec longClip;                  // 3 s: its frame at 2.5 s
    longClip.frames = 30;
    longClip.firstNumber = 1000;
    ClipSpec shortClip;                 // 1.9 s: its first frame
    shortClip.frames = 19;
    shortClip.firstNumber = 2000;
    files.Clip(media.Video(L"AVI0001.avi"), longClip);
    files.Clip(media.Video(L"AVI0002.avi"), shortClip);
    files.Clip(media.Video(L"AVI0003.AVI"), longClip);   // taken for a picture: white
    files.Clip(media.Video(L"AVI0004.avi"), longClip);   // damaged below: white
    files.Picture(media.Picture(L"IMG0001.jpg"), 640, 480, kRed);
    files.Picture(media.Picture(L"IMG0002.jpg"), 1280, 720, kGreen);
    files.Picture(media.Picture(L"IMG0003.jpg"), 600, 800, kBlue);
    files.Picture(media.Picture(L"IMG0004.avi.jpg"), 640, 480, kRed);   // taken for a clip: white
    ASSERT_TRUE(files.Ok());
    ASSERT_TRUE(TruncateFile(media.Video(L"AVI0004.avi"), 4000));

    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    StripView strip(*app);
    ASSERT_TRUE(WaitForSettledFill(*app));
    ASSERT_TRUE(WaitForLivePreview(*app));
    ASSERT_EQ(8, strip.Count());
    const BitmapPixels badge = Badge(folder.ExePath());
    ASSERT_EQ(16, badge.width);

    // Clips: the frame at 2.5 s and the first frame, each with the badge.
    uint32_t number = 0;
    ASSERT_TRUE(WaitUntil([&] { return ThumbnailFrameNumber(strip.Thumbnail(0), &number); })) << strip.Layout();
    EXPECT_EQ(FrameNumberAt(longClip, 2.5), number);
    EXPECT_TRUE(HasBadge(strip.Thumbnail(0), badge));
    ASSERT_TRUE(WaitUntil([&] { return ThumbnailFrameNumber(strip.Thumbnail(1), &number); }))
        << DescribeOthers(strip.Thumbnail(1), kWhite, 0) << "; " << strip.Layout();
    EXPECT_EQ(2000u, number);
    EXPECT_TRUE(HasBadge(strip.Thumbnail(1), badge));
    // AVI0003.AVI (looked for in the picture folder) and the damaged clip: white, no badge.
    EXPECT_EQ(80 * 60, strip.Thumbnail(2).Count(kWhite));
    EXPECT_EQ(80 * 60, strip.Thumbnail(3).Count(kWhite));

    // Pictures: 640x480 fills 80x60; 1280x720 is 80x45 at (0, 7) between white bands; 600x800
    // is 45x60 at (17, 0) between white columns.
    const BitmapPixels vga = strip.Thumbnail(4);
    EXPECT_EQ(80 * 60, vga.Count(kRed, kTolerance));
    const BitmapPixels wide = strip.Thumbnail(5);
    EXPECT_EQ(80 * 7, Near(wide, 0, 0, 80, 7, kWhite, 0));
    EXPECT_EQ(80 * 43, Near(wide, 0, 8, 80, 43, kGreen));
    EXPECT_EQ(80 * 7, Near(wide, 0, 53, 80, 7, kWhite, 0));
    const BitmapPixels tall = strip.Thumbnail(6);
    EXPECT_EQ(17 * 60, Near(tall, 0, 0, 17, 60, kWhite, 0));
    EXPECT_EQ(43 * 60, Near(tall, 18, 0, 43, 60, kBlue));
    EXPECT_EQ(17 * 60, Near(tall, 63, 0, 17, 60, kWhite, 0));
    // Item 7, IMG0004.avi.jpg, is taken for a clip and looked for in the video folder: white,
    // where the picture folder's file would give red (the part of it in view).
    const BitmapPixels avijpg = strip.ShownPart(7);
    ASSERT_GE(avijpg.width, 10) << strip.Layout();
    EXPECT_EQ(avijpg.width * 60, avijpg.Count(kWhite)) << DescribeOthers(avijpg, kWhite, 0);

    // Each item still stands for its own name: a double click on AVI0003.AVI opens nothing (its
    // path has neither ".avi" nor ".jpg"); on item 4, after the damaged clip, the picture opens.
    shelltest::OpenHandlerLog opened;
    ASSERT_TRUE(strip.DoubleClick(2));
    ASSERT_TRUE(app->Log().WaitFor("CCorvaselDlg::OnNotify m_ListThumbnail.GetSelectionMark()=2"));
    ASSERT_TRUE(strip.DoubleClick(4));
    ASSERT_TRUE(app->Log().WaitFor("CCorvaselDlg::OnNotify m_ListThumbnail.GetSelectionMark()=4"));
    EXPECT_TRUE(app->Log().Contains("CCorvaselDlg::OnNotify g_VectorImageNames.size()=8"));
    ASSERT_TRUE(opened.WaitForLines(1));
    ASSERT_TRUE(app->WaitForIdle());
    ASSERT_EQ(1u, opened.NewLines().size());
    EXPECT_EQ(0, _wcsicmp(media.Picture(L"IMG0001.jpg").c_str(), opened.NewLines().front().c_str()));

    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}

TEST(ThumbnailStrip, DamagedAndOddFilesGiveWhiteItemsAndADeleteLosesNothing) {
    MediaFolders media;
    MediaFixture files;
    ClipSpec clip;
    files.Bytes(media.Video(L"AVI0004.avi"), "");          // zero bytes
    files.Clip(media.Video(L"AVI0005.avi"), clip);         // its index broken below
    files.Random(media.Video(L"AVI0006.avi"), 30000);      // random bytes
    files.Clip(media.Video(L"AVI_abc.avi"), clip);         // the last clip name: number 0, next 1
    files.Picture(media.Picture(L"IMG0005.jpg"), 640, 480, kRed);   // cut short below
    files.Folder(media.Picture(L"IMG0006.jpg"));           // a folder: never listed
    files.Random(media.Picture(L"IMG0007.jpg"), 30000);    // random bytes
    // A name as long as the file system allows: its path is longer than MAX_PATH.
    const std::wstring longName = L"IMG0008" + std::wstring(244, L'x') + L".jpg";
    files.Picture(media.Picture(longName), 640, 480, kGreen);
    files.Picture(media.Picture(L"IMG12345.jpg"), 640, 480, kBlue);   // the last picture name: 2345, next 2346
    ASSERT_TRUE(files.Ok());
    ASSERT_TRUE(BreakAviIndex(media.Video(L"AVI0005.avi")));
    ASSERT_TRUE(TruncateFile(media.Picture(L"IMG0005.jpg"), 700));

    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = app->Log();
    AppUser user(*app);
    StripView strip(*app);
    ASSERT_TRUE(WaitForSettledFill(*app));
    ASSERT_EQ(8, strip.Count());   // 4 clips, 4 pictures: the folder is not listed

    uint32_t number = 0;
    EXPECT_TRUE(WaitUntil([&] { return strip.Thumbnail(0).Count(kWhite) == 80 * 60; })) << strip.Layout();   // zero bytes
    EXPECT_TRUE(ThumbnailFrameNumber(strip.Thumbnail(1), &number));   // the detector walks the chunks
    EXPECT_EQ(FrameNumberAt(clip, 2.5), number);
    EXPECT_EQ(80 * 60, strip.Thumbnail(2).Count(kWhite));              // random bytes
    EXPECT_TRUE(ThumbnailFrameNumber(strip.Thumbnail(3), &number));
    // The picture cut short: white (Wine's decoder reads no JPEG cut short).
    EXPECT_EQ(80 * 60, strip.Thumbnail(4).Count(kWhite));
    EXPECT_EQ(80 * 60, strip.Thumbnail(5).Count(kWhite));
    const BitmapPixels longOne = strip.Thumbnail(6);
    EXPECT_TRUE(longOne.Count(kGreen, kTolerance) == 80 * 60 || longOne.Count(kWhite) == 80 * 60);

    // The numbers come from the last matching names: IMG12345.jpg and AVI_abc.avi.
    ASSERT_TRUE(WaitForLivePreview(*app));
    int from = log.LineCount();
    ASSERT_TRUE(user.Snapshot()) << user.Failure();
    EXPECT_TRUE(FileExists(media.Picture(L"IMG2346.jpg")));
    ASSERT_TRUE(WaitForFill(*app, from));
    // Nine items, more than the strip shows: the new picture's, the last, is selected and the
    // strip scrolled to show it whole.
    ASSERT_EQ(9, strip.Count());
    const int stripWidth = app->Info(strip.Window()).ClientWidth();
    RECT newest = {};
    EXPECT_TRUE(WaitUntil([&] {
        return strip.Selected(8) && strip.IconRect(8, &newest) && newest.left >= 0 && newest.right <= stripWidth;
    })) << "item 8 at " << newest.left << ".." << newest.right << " of a strip " << stripWidth << " wide, "
        << (strip.Selected(8) ? "selected" : "not selected");
    ASSERT_TRUE(user.StartRecording()) << user.Failure();
    ASSERT_TRUE(WaitForLivePreview(*app)) << "no picture after the warm-up";
    EXPECT_TRUE(FileExists(media.Video(L"AVI0001.avi")));
    from = log.LineCount();
    ASSERT_TRUE(user.StopRecording()) << user.Failure();
    ASSERT_TRUE(WaitForLivePreview(*app)) << "no picture after the stop";
    ASSERT_TRUE(WaitForFill(*app, from));
    ASSERT_EQ(9, strip.Count());

    // Everything selected and deleted while another program holds IMG0007.jpg open: that one
    // stays under its own name, the others go, nothing is left under a temporary name.
    const std::string held = ReadFileBytes(media.Picture(L"IMG0007.jpg"));
    win::UniqueHandle holder(
        ::CreateFileW(media.Picture(L"IMG0007.jpg").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    // The keys go where the user works: in the strip (the rebuilt preview may hold the focus).
    ASSERT_TRUE(strip.Click(0));
    ASSERT_TRUE(WaitUntil([&] { return strip.Selected(0); }));
    ASSERT_TRUE(user.SelectAll(9)) << user.Failure();
    from = log.LineCount();
    const MessageBoxInfo box = user.DeleteSelected(IDOK);
    ASSERT_TRUE(box) << user.Failure();
    EXPECT_EQ(L"Are you sure you want to delete these files?", box.text);
    ASSERT_TRUE(WaitForFill(*app, from));
    holder.Reset();
    EXPECT_TRUE(log.Contains("IMG0007.jpg cannot be removed.", from));
    EXPECT_EQ(9, log.Count(kDeleteName, from));
    EXPECT_EQ(std::vector<std::wstring>{L"IMG0007.jpg"}, ApplicationFiles(media.Pictures()));
    EXPECT_EQ(held, ReadFileBytes(media.Picture(L"IMG0007.jpg")));
    EXPECT_TRUE(ApplicationFiles(media.Videos()).empty());
    EXPECT_TRUE(::GetFileAttributesW(media.Picture(L"IMG0006.jpg").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(1, strip.Count());

    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}
