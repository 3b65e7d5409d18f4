// Recording with other test bed devices: no microphone (a clip of video only, no master stream
// asked of the mux), and a microphone without the pause-audio filter registered (the error box,
// no clip, the preview back after the stop).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "AppUser.h"
#include "MainWindowControls.h"
#include "MediaTestSupport.h"
#include "MuxSettingsRecord.h"
#include "win/ComInit.h"

using namespace apptest;

TEST(RecordingDevices, WithoutAnAudioDeviceTheClipHasVideoOnly) {
    win::ComInit com;
    Scenario scenario(L"--no-audio");
    ASSERT_TRUE(scenario.Ok());
    MediaFolders media;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = app->Log();
    AppUser user(*app);
    ASSERT_TRUE(standins::MuxSettingsRecord::ForgetFor(app->Id()));

    ASSERT_TRUE(user.StartRecording());
    ASSERT_TRUE(log.WaitForSince(kCaptureGraphOut, user.RecordingMark(), kAppWaitMs)) << log.Text();
    EXPECT_TRUE(log.ContainsSince(
        "CCorvaselDlg::GetDefaultAudioDevice There were no audio capture devices detected on this system.", user.RecordingMark()));
    // Without sound the mux is never given a master stream.
    standins::MuxSettingsRecord mux = {};
    ASSERT_TRUE(WaitUntil([&] { return standins::MuxSettingsRecord::ReadFor(app->Id(), &mux); }))
        << "the clip's file did not begin";
    EXPECT_EQ(1, mux.streams);
    EXPECT_EQ(0, mux.masterStreamCalls) << "SetMasterStream(" << mux.masterStream << ") without sound";
    ASSERT_TRUE(user.WaitForRecordTick(5));
    ASSERT_TRUE(user.StopRecording());
    ASSERT_EQ(std::vector<std::wstring>{L"AVI0000.avi"}, MediaFolders::List(media.Videos()));
    const ClipReport clip = ReadClip(media.Video(L"AVI0000.avi"));
    ASSERT_HRESULT_SUCCEEDED(clip.readHr) << Describe(clip);
    EXPECT_EQ(1u, clip.streams);
    EXPECT_TRUE(clip.FramesAreCameraFrames()) << Describe(clip);
    EXPECT_GT(clip.videoSeconds, 1.0) << Describe(clip);
    EXPECT_HRESULT_SUCCEEDED(clip.playHr);
    EXPECT_EQ(1u, clip.playedStreams);
    EXPECT_EQ(clip.frames.size(), clip.playedVideoFrames);
    EXPECT_HRESULT_SUCCEEDED(clip.detHr);
    EXPECT_EQ(1, clip.detStreams);
    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}

TEST(RecordingDevices, WithoutThePauseAudioFilterTheRecordingShowsTheErrorAndStoresNothing) {
    win::ComInit com;
    Scenario scenario(L"--no-pause-audio");
    ASSERT_TRUE(scenario.Ok());
    MediaFolders media;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    ASSERT_TRUE(WaitForLivePreview(*app));
    const AppLog log = app->Log();
    AppUser user(*app);

    ASSERT_TRUE(user.StartRecording());
    const MessageBoxInfo box = app->WaitForMessageBox();
    ASSERT_TRUE(box) << log.Text();
    EXPECT_EQ(L"Error!", box.caption);
    EXPECT_EQ(L"Could not create Pause Audio (is mura.ax registered?)", box.text);
    ASSERT_TRUE(app->PressButton(box, IDOK));
    ASSERT_TRUE(log.WaitForSince("CCorvaselDlg::InitCaptureGraph Auido Capture <---> Pause Audio  FAIL!!!", user.RecordingMark()));
    // The error box disables the snapshot button for good; the graph was never run.
    EXPECT_FALSE(app->Info(IDC_SNAP).Enabled());
    ASSERT_TRUE(user.WaitForRecordTick(4));
    EXPECT_FALSE(log.ContainsSince(kCaptureGraphOut, user.RecordingMark()));
    EXPECT_EQ(kNoFrame, PreviewFrameNumber(*app)) << "a graph that does not run shows nothing";
    ASSERT_TRUE(user.StopRecording());
    EXPECT_TRUE(MediaFolders::List(media.Videos()).empty());
    EXPECT_TRUE(WaitForLivePreview(*app)) << "the preview came back after the stop";
    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}
