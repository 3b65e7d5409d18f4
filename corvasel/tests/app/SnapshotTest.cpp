// Still pictures through the snapshot button: the test camera's frame stored as IMGnnnn.jpg in
// My Pictures, the transient BMP gone, the numbering, clicks too close together, names another
// program took meanwhile, and picture and video folders that went away while the application
// ran.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "AppUser.h"
#include "MainWindowControls.h"
#include "MediaTestSupport.h"
#include "TempDir.h"
#include "win/ComInit.h"

using namespace apptest;

namespace {

// The same second of the same day.
bool Same(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wDay == b.wDay && a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

std::vector<std::wstring> Pictures(const std::wstring& folder) {
    return MediaFolders::List(folder);
}

// The snapshot button's click as the button sends it, answered when the handler has finished.
bool SendSnapClick(const AppProcess& app) {
    return app.Send(WM_COMMAND, MAKEWPARAM(IDC_SNAP, BN_CLICKED), reinterpret_cast<LPARAM>(app.Control(IDC_SNAP)))
        .has_value();
}

}  // namespace

TEST(Snapshot, AClickStoresTheCameraFrameAsJpegAndCloseClicksOrTakenNamesNeverAddOrReplace) {
    win::ComInit com;
    MediaFolders media;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    ASSERT_TRUE(WaitForLivePreview(*app)) << "the preview shows no camera frames";
    const AppLog log = app->Log();
    AppUser user(*app);

    // A real click: IMG0000.jpg holds the camera's frame at 640x480, and no BMP stays.
    int from = log.LineCount();
    ASSERT_TRUE(user.Snapshot()) << user.Failure();
    EXPECT_EQ(std::vector<std::wstring>{L"IMG0000.jpg"}, Pictures(media.Pictures())) << log.Text();
    const DecodedPicture picture = DecodePicture(media.Picture(L"IMG0000.jpg"));
    ASSERT_HRESULT_SUCCEEDED(picture.hr);
    EXPECT_EQ(640u, picture.width);
    EXPECT_EQ(480u, picture.height);
    EXPECT_NE(kNoFrame, picture.FrameNumber()) << "the picture is no frame of the test camera";
    EXPECT_TRUE(log.Contains("CSampleGrabberCB::CopyBitmap bih.biWidth=640   bih.biHeight=480", from));

    // Two clicks less than 300 ms apart within one second: one picture. The pair is timed from
    // here (both clicks are answered when handled); a pair that a slow machine spread further
    // or across a second proves nothing and is tried again.
    bool paired = false;
    int next = 1;
    for (int attempt = 0; attempt < 10 && !paired; ++attempt) {
        user.WaitOutSnapWindow();
        SYSTEMTIME before, after;
        WaitUntil([&] {
            ::GetLocalTime(&before);
            return before.wMilliseconds < 600;
        });
        from = log.LineCount();
        ASSERT_TRUE(SendSnapClick(*app));
        ASSERT_TRUE(SendSnapClick(*app));
        ::GetLocalTime(&after);
        const int took = after.wMilliseconds - before.wMilliseconds;
        user.SnapClicked();
        const int stored = log.Count(kCopyIn, from);
        EXPECT_EQ(2, log.Count(kSnapIn, from));
        if (Same(before, after) && took < 300) {
            paired = true;
            EXPECT_EQ(1, stored) << "the second click came " << took << " ms or less after the first";
        }
        next += stored;
    }
    EXPECT_TRUE(paired) << "no two clicks could be sent within 300 ms";
    std::vector<std::wstring> expected;
    for (int n = 0; n < next; ++n) expected.push_back(L"IMG000" + std::to_wstring(n) + L".jpg");
    EXPECT_EQ(expected, Pictures(media.Pictures()));

    // Files another program put where the next picture and its BMP would go survive unchanged,
    // and the picture takes the next free number.
    const std::wstring takenJpeg = L"IMG000" + std::to_wstring(next) + L".jpg";
    const std::wstring takenBmp = L"IMG000" + std::to_wstring(next + 1) + L".bmp";
    ASSERT_TRUE(WriteFileBytes(media.Picture(takenJpeg), "someone's picture"));
    ASSERT_TRUE(WriteFileBytes(media.Picture(takenBmp), "someone's bitmap"));
    from = log.LineCount();
    ASSERT_TRUE(user.Snapshot()) << user.Failure();
    const std::wstring stored = L"IMG000" + std::to_wstring(next + 2) + L".jpg";
    EXPECT_TRUE(FileExists(media.Picture(stored))) << Narrow(stored) << " expected";
    EXPECT_EQ("someone's picture", ReadFileBytes(media.Picture(takenJpeg)));
    EXPECT_EQ("someone's bitmap", ReadFileBytes(media.Picture(takenBmp)));
    EXPECT_NE(kNoFrame, DecodePicture(media.Picture(stored)).FrameNumber());
    EXPECT_EQ(1u, MediaFolders::List(media.Pictures(), L"*.bmp").size()) << "only the other program's BMP";

    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}

// Both media folders gone while the application runs (deleted by the user): the next snapshot
// and recording make them again and store into them; what was moved away stays untouched.
TEST(Snapshot, MediaFoldersThatWentAwayAreMadeAgain) {
    win::ComInit com;
    TempDir dir(L"gone");
    const std::wstring pictures = dir.File(L"Pictures"), videos = dir.File(L"Videos");
    ShellFoldersMoved moved(pictures, videos);
    ASSERT_TRUE(moved.Ok());
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    ASSERT_TRUE(WaitForLivePreview(*app));
    const AppLog log = app->Log();
    AppUser user(*app);
    // Moved away rather than removed: the test bed's shell-notification service watches both
    // folders, and a folder with a handle open stays until that handle closes.
    ASSERT_TRUE(::MoveFileW(pictures.c_str(), (pictures + L".away").c_str()));
    ASSERT_TRUE(::MoveFileW(videos.c_str(), (videos + L".away").c_str()));

    ASSERT_TRUE(user.Snapshot()) << user.Failure();
    EXPECT_EQ(std::vector<std::wstring>{L"IMG0000.jpg"}, MediaFolders::List(pictures + L"\\"));
    EXPECT_NE(kNoFrame, DecodePicture(pictures + L"\\IMG0000.jpg").FrameNumber());

    ASSERT_TRUE(user.StartRecording());
    ASSERT_TRUE(user.WaitForRecordTick(4));
    ASSERT_TRUE(user.StopRecording());
    EXPECT_TRUE(WaitForLivePreview(*app)) << "the preview came back after the stop";
    EXPECT_EQ(std::vector<std::wstring>{L"AVI0000.avi"}, MediaFolders::List(videos + L"\\"));
    EXPECT_TRUE(MediaFolders::List(pictures + L".away\\").empty());
    EXPECT_TRUE(MediaFolders::List(videos + L".away\\").empty());
    EXPECT_TRUE(app->MessageBoxes().empty());
    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}
