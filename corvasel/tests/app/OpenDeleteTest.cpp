// Opening and deleting from the strip end to end: a double click and Enter open files with the
// shell's "open" (the test bed's handler records them), Delete asks first ("Confirm Image
// Delete"), Cancel touches nothing, OK removes the selected files in strip order and refreshes,
// a read-only picture keeps its name, clips in a video folder inside "AVI Clips" are removed
// directly, Ctrl+A selects everything, the last file deleted leaves an empty strip and the
// delete button disabled, and Delete does nothing while the preview is enlarged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "AppUser.h"
#include "MainWindowControls.h"
#include "MediaFixture.h"
#include "OpenHandlerLog.h"
#include "MediaActions.h"
#include "MediaTestSupport.h"
#include "StripView.h"
#include "TempDir.h"
#include "VideoFolderRedirect.h"

using namespace apptest;
using namespace testmedia;

namespace {

const COLORREF kRed = RGB(220, 20, 30);

std::vector<std::wstring> Sorted(std::vector<std::wstring> v) {
    for (std::wstring& s : v) std::transform(s.begin(), s.end(), s.begin(), ::towlower);
    std::sort(v.begin(), v.end());
    return v;
}

// Asks for a delete with the Delete key and answers the question; the question's text.
std::wstring DeleteAnswering(AppProcess& app, int answer, std::wstring* caption = nullptr) {
    if (!app.PressKeys({VK_DELETE})) return L"(no key)";
    const MessageBoxInfo box = app.WaitForMessageBox();
    if (!box) return L"(no question)";
    if (caption) *caption = box.caption;
    const bool disabled = !app.Info(app.MainWindow()).Enabled();
    const std::wstring text = box.text + (disabled ? L"" : L" (window not disabled)");
    if (!box.Button(IDOK) || !box.Button(IDCANCEL)) return text + L" (buttons)";
    return app.PressButton(box, answer) ? text : text + L" (not answered)";
}

}  // namespace

TEST(OpenDelete, OpensAndDeletesTheSelectedFilesAfterAskingInStripOrder) {
    TempDir base(L"avi clips");
    const std::wstring videos = base.Path() + L"\\AVI Clips";
    ASSERT_TRUE(::CreateDirectoryW(videos.c_str(), nullptr));
    VideoFolderRedirect redirect(videos);
    ASSERT_TRUE(redirect.Ok());
    MediaFolders media;
    ASSERT_EQ(videos + L"\\", media.Videos());
    MediaFixture files;
    ClipSpec clip;
    clip.frames = 10;
    files.Clip(media.Video(L"AVI0001.avi"), clip);
    files.Clip(media.Video(L"AVI0002.avi"), clip);
    for (const wchar_t* name : {L"IMG0001.jpg", L"IMG0002.jpg", L"IMG0003.jpg", L"IMG0004.jpg"})
        files.Picture(media.Picture(name), 640, 480, kRed);
    ASSERT_TRUE(files.Ok());
    ASSERT_TRUE(::SetFileAttributesW(media.Picture(L"IMG0002.jpg").c_str(), FILE_ATTRIBUTE_READONLY));

    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = app->Log();
    StripView strip(*app);
    ASSERT_TRUE(WaitForSettledFill(*app));
    ASSERT_TRUE(WaitForLivePreview(*app));
    ASSERT_EQ(6, strip.Count()) << log.Text();   // AVI0001, AVI0002, IMG0001 to IMG0004
    shelltest::OpenHandlerLog opened;

    // Delete with nothing selected asks nothing; a double click opens the item's file.
    ASSERT_TRUE(app->PressKeys({VK_DELETE}));
    ASSERT_TRUE(strip.DoubleClick(5));
    ASSERT_TRUE(opened.WaitForLines(1));
    EXPECT_TRUE(app->MessageBoxes().empty());
    EXPECT_EQ(Sorted({media.Picture(L"IMG0004.jpg")}), Sorted(opened.NewLines()));

    // Enter with three selected opens those three, the clip from the video folder; the dialog
    // stays.
    std::string failure;
    ASSERT_TRUE(strip.SelectRange(1, 3, &failure)) << failure;
    ASSERT_TRUE(app->PressKeys({VK_RETURN}));
    ASSERT_TRUE(opened.WaitForLines(4));
    ASSERT_TRUE(app->WaitForIdle());
    EXPECT_EQ(Sorted({media.Picture(L"IMG0004.jpg"), media.Video(L"AVI0002.avi"), media.Picture(L"IMG0001.jpg"),
                      media.Picture(L"IMG0002.jpg")}),
              Sorted(opened.NewLines()));
    EXPECT_TRUE(app->Running());

    // One selected: the question for one file; Cancel touches nothing and refreshes nothing.
    ASSERT_TRUE(strip.Click(4));
    ASSERT_TRUE(WaitUntil([&] { return strip.SelectedCount() == 1 && strip.Selected(4); }));
    int from = log.LineCount();
    std::wstring caption;
    EXPECT_EQ(L"Are you sure you want to delete this file?", DeleteAnswering(*app, IDCANCEL, &caption));
    EXPECT_EQ(L"Confirm Image Delete", caption);
    ASSERT_TRUE(app->WaitForIdle());
    EXPECT_TRUE(app->Info(app->MainWindow()).Enabled());
    EXPECT_EQ(4u, MediaFolders::List(media.Pictures(), L"IMG*").size());
    EXPECT_EQ(2u, MediaFolders::List(media.Videos(), L"AVI*").size());
    EXPECT_FALSE(log.Contains("OnBnClickedDirectory", from));
    // The click's own entry and exit lines, and nothing of a deletion.
    EXPECT_EQ(2, log.Count("OnBnClickedDelimg", from)) << log.Text();
    EXPECT_TRUE(log.Contains("CCorvaselDlg::OnBnClickedDelimg[OUT]", from));

    // Several selected (a clip and three pictures): removed in strip order, the clip directly
    // (its temporary path names a folder "_AVI Clips" that does not exist), the read-only picture
    // renamed back; then the strip is refreshed.
    ASSERT_TRUE(strip.SelectRange(1, 4, &failure)) << failure;
    from = log.LineCount();
    EXPECT_EQ(L"Are you sure you want to delete these files?", DeleteAnswering(*app, IDOK));
    ASSERT_TRUE(WaitForFill(*app, from));
    const std::vector<std::string> lines = LinesBetween(log, "OnBnClickedDelimg Del", "OnBnClickedDirectory", from);
    const std::vector<std::string> expected = {
        "CCorvaselDlg::OnBnClickedDelimg DelVideoNames = " + Narrow(media.Video(L"AVI0002.avi")) + " ",
        "CCorvaselDlg::OnBnClickedDelimg DelImageNames = " + Narrow(media.Picture(L"IMG0001.jpg")) + " ",
        "CCorvaselDlg::OnBnClickedDelimg DelImageNames = " + Narrow(media.Picture(L"IMG0002.jpg")) + " ",
        "CCorvaselDlg::OnBnClickedDelimg " + Narrow(media.Picture(L"IMG0002.jpg")) + " cannot be removed.",
        "CCorvaselDlg::OnBnClickedDelimg DelImageNames = " + Narrow(media.Picture(L"IMG0003.jpg")) + " ",
    };
    ASSERT_EQ(expected.size(), lines.size()) << log.Text();
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NE(std::string::npos, lines[i].find(expected[i])) << lines[i];
    EXPECT_EQ((std::vector<std::wstring>{L"IMG0002.jpg", L"IMG0004.jpg"}), MediaFolders::List(media.Pictures(), L"*IMG*"));
    EXPECT_EQ((std::vector<std::wstring>{L"AVI0001.avi"}), MediaFolders::List(media.Videos()));
    EXPECT_FALSE(FileExists(base.Path() + L"\\_AVI Clips"));
    EXPECT_EQ(3, strip.Count());

    // Ctrl+A, then Delete: everything but the read-only picture.
    ASSERT_TRUE(app->PressKeys({VK_CONTROL, 'A'}));
    ASSERT_TRUE(WaitUntil([&] { return strip.SelectedCount() == 3; }));
    from = log.LineCount();
    EXPECT_EQ(L"Are you sure you want to delete these files?", DeleteAnswering(*app, IDOK));
    ASSERT_TRUE(WaitForFill(*app, from));
    EXPECT_EQ((std::vector<std::wstring>{L"IMG0002.jpg"}), MediaFolders::List(media.Pictures(), L"*IMG*"));
    EXPECT_TRUE(MediaFolders::List(media.Videos()).empty());
    EXPECT_EQ(1, strip.Count());
    EXPECT_TRUE(app->Info(IDC_DELIMG).Enabled());

    // The last listed file, writable again, deleted: the strip empties and the delete button is
    // disabled again.
    ASSERT_TRUE(::SetFileAttributesW(media.Picture(L"IMG0002.jpg").c_str(), FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(strip.Click(0));
    ASSERT_TRUE(WaitUntil([&] { return strip.Selected(0); }));
    from = log.LineCount();
    EXPECT_EQ(L"Are you sure you want to delete this file?", DeleteAnswering(*app, IDOK));
    ASSERT_TRUE(log.WaitFor("CCorvaselDlg::OnBnClickedDirectory", kAppWaitMs, from));
    EXPECT_TRUE(WaitUntil([&] { return strip.Count() == 0 && !app->Info(IDC_DELIMG).Enabled(); }))
        << strip.Count() << " items, delete button " << (app->Info(IDC_DELIMG).Enabled() ? "enabled" : "disabled");
    EXPECT_TRUE(MediaFolders::List(media.Pictures(), L"*IMG*").empty());

    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}

// Enlarging needs a 1280-wide resolution, chosen through the drop-down.
TEST(OpenDelete, DeleteDoesNothingWhileThePreviewIsEnlarged) {
    MediaFolders media;
    MediaFixture files;
    files.Picture(media.Picture(L"IMG0001.jpg"), 640, 480, kRed);
    ASSERT_TRUE(files.Ok());
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = app->Log();
    StripView strip(*app);
    ASSERT_TRUE(WaitForSettledFill(*app));
    ASSERT_TRUE(WaitForLivePreview(*app));
    ASSERT_TRUE(strip.Click(0));
    ASSERT_TRUE(WaitUntil([&] { return strip.Selected(0); }));

    // 1280x800: the third row of the drop-down (320x240, 640x480, 1280x800, 1280x1024).
    int from = log.LineCount();
    AppUser user(*app);
    ASSERT_TRUE(user.ChooseResolution(2, SIZE{1280, 800})) << user.Failure();
    ASSERT_FALSE(log.Contains("Resolution: 640 x 480", from)) << log.Text();
    // The preview's double click as the static reports it (the video window over it takes the
    // pointer's clicks; how they reach the static is not this test's concern).
    ASSERT_TRUE(app->Post(WM_COMMAND, MAKEWPARAM(IDC_PREVIEW, STN_DBLCLK), reinterpret_cast<LPARAM>(app->Control(IDC_PREVIEW))));
    ASSERT_TRUE(WaitUntil([&] { return app->Info(app->MainWindow()).Width() == 1134; })) << log.Text();

    ASSERT_TRUE(app->PressKeys({VK_DELETE}));
    ASSERT_TRUE(app->Post(WM_COMMAND, MAKEWPARAM(IDC_PREVIEW, STN_DBLCLK), reinterpret_cast<LPARAM>(app->Control(IDC_PREVIEW))));
    ASSERT_TRUE(WaitUntil([&] { return app->Info(app->MainWindow()).Width() == 646; }));
    EXPECT_TRUE(app->MessageBoxes().empty());
    // The same key now asks: the one while enlarged did nothing.
    EXPECT_EQ(L"Are you sure you want to delete this file?", DeleteAnswering(*app, IDCANCEL));
    EXPECT_TRUE(FileExists(media.Picture(L"IMG0001.jpg")));

    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}
