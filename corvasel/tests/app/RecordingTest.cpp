// Clips through the record button: AVInnnn.avi in My Videos as our reader, Wine's AVI splitter
// and the media detector read it back, down to the test camera's frame numbers; what the
// recording graph asks of the camera and the mux; the warm-up; the preview and the buttons'
// pictures before, during and after; short clips deleted with their number kept; a name
// another program took; the window closed and the display changed while recording.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "AppUser.h"
#include "CameraSettingsSupport.h"
#include "MainWindowControls.h"
#include "MediaTestSupport.h"
#include "MuxSettingsRecord.h"
#include "PreviewCheck.h"
#include "win/ComInit.h"

using namespace apptest;

namespace {

const DWORD kYuy2 = MAKEFOURCC('Y', 'U', 'Y', '2');
// Frames the camera sends during the three seconds of the warm-up at 15 frames a second,
// less a little for the clock's rounding: none of them may reach the file.
const uint32_t kWarmUpFrames = 42;

const std::vector<UINT> kRecordPictures = {IDB_RECORD, IDB_RECORD_HOVER, IDB_RECORDING, IDB_RECORD_DISABLED};
const std::vector<UINT> kResolutionPictures = {IDB_RES_640X480, IDB_RES_640X480_PRESSED, IDB_RES_640X480_HOVER};

// Waits until the button shows the picture; the failure names the one it shows.
::testing::AssertionResult Shows(const AppProcess& app, int button, const std::vector<UINT>& candidates, UINT picture) {
    UINT shown = 0;
    if (WaitUntil([&] { return (shown = ShownBitmap(app, app.Control(button), candidates)) == picture; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "button " << button << " shows picture " << shown << ", not " << picture;
}

std::vector<std::wstring> Clips(const MediaFolders& media) {
    return MediaFolders::List(media.Videos());
}

// The camera sends 15 frames a second and numbers them by time (a frame it could not send is
// skipped, its number with it). The clip's seconds are the sound's length (the master stream;
// the video's rate in the headers is its frames over that length). The sound comes in whole
// buffers of 0.1 s and a loaded machine drops some (seen: 0.23 s short of 3.1 s of frames), and
// the video starts or stops a few frames off the sound (seen: 10 frames over 1.0 s after a
// display change). So the frames may differ from 15 a second by a few edge frames and a share
// of the length; a recording at 30 or 7.5 frames a second is off by half or more.
const double kCameraRate = 15.0;
const double kEdgeFrames = 3.0;       // start and stop of the two streams, together
const double kLoadShare = 0.2;        // sound or frames a loaded machine may lose, of the length
const double kLostShare = 0.1;        // frames the camera sent that a loaded machine may lose

// `frames` camera frames over `seconds` are the camera's 15 a second.
::testing::AssertionResult AtCameraRate(double frames, double seconds) {
    const double expected = kCameraRate * seconds;
    if (std::fabs(frames - expected) <= kEdgeFrames + kLoadShare * expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << frames << " frames over " << seconds << " s is " << frames / seconds
                                         << " a second, not " << kCameraRate;
}

// What every clip of the application must be, whoever reads it, whatever its length: a clip of
// the camera's 15 frames a second. A recording at another rate fails here: the camera's numbers
// grow at the rate asked of it, and the header's rate follows the frames in the file.
void ExpectPlayableClip(const ClipReport& clip, size_t streams) {
    ASSERT_HRESULT_SUCCEEDED(clip.readHr) << Describe(clip);
    std::printf("clip: %zu frames, camera frames %u, %.3f s of sound, %.3f s of video, %.3f fps in the header\n",
                clip.frames.size(), clip.CameraFramesSpanned(), clip.audioSeconds, clip.videoSeconds,
                clip.framesPerSecond);
    const double seconds = streams == 2 ? clip.audioSeconds : clip.videoSeconds;
    ASSERT_GT(seconds, 0.5) << Describe(clip);
    EXPECT_TRUE(AtCameraRate(clip.CameraFramesSpanned(), seconds)) << "the camera's frames over the clip; "
                                                                  << Describe(clip);
    EXPECT_GE(clip.frames.size(), clip.CameraFramesSpanned() * (1 - kLostShare)) << Describe(clip);
    EXPECT_TRUE(AtCameraRate(clip.framesPerSecond * seconds, seconds)) << "the header's rate; " << Describe(clip);
    if (streams == 2) {
        EXPECT_NEAR(clip.frames.size() / clip.audioSeconds, clip.framesPerSecond, 0.1) << Describe(clip);
    }
    EXPECT_EQ(streams, clip.streams) << Describe(clip);
    EXPECT_EQ(640, clip.width);
    EXPECT_EQ(480, clip.height);
    EXPECT_EQ(kYuy2, clip.compression);
    EXPECT_TRUE(clip.FramesAreCameraFrames()) << Describe(clip);
    EXPECT_EQ(streams == 2, clip.pcmAudio);
    EXPECT_HRESULT_SUCCEEDED(clip.playHr) << Describe(clip);
    EXPECT_EQ(streams, clip.playedStreams);
    EXPECT_EQ(clip.frames.size(), clip.playedVideoFrames) << Describe(clip);
    EXPECT_TRUE(clip.playedYuy2);
    EXPECT_EQ(streams == 2, clip.playedPcm);
    EXPECT_HRESULT_SUCCEEDED(clip.detHr) << Describe(clip);
    EXPECT_EQ(static_cast<long>(streams), clip.detStreams);
    EXPECT_EQ(640, clip.detWidth);
    EXPECT_EQ(480, clip.detHeight);
    EXPECT_TRUE(clip.detYuy2);
    EXPECT_NEAR(clip.framesPerSecond, clip.detFrameRate, 0.01);
    EXPECT_EQ(streams == 2, clip.detPcm);
}

}  // namespace

TEST(Recording, ASixSecondRecordingLeavesAClipOfTheFramesAfterTheWarmUpAndTheWindowClosedWhileRecordingFinishesOne) {
    win::ComInit com;
    MediaFolders media;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    ASSERT_TRUE(WaitForLivePreview(*app));
    const AppLog log = app->Log();
    AppUser user(*app);
    ASSERT_TRUE(standins::MuxSettingsRecord::ForgetFor(app->Id()));

    ASSERT_TRUE(user.StartRecording()) << log.Text();
    ASSERT_TRUE(log.WaitForSince(kCaptureGraphOut, user.RecordingMark(), kAppWaitMs)) << log.Text();
    EXPECT_TRUE(log.ContainsSince("CCorvaselDlg::InitCaptureGraph Auido Capture <---> Pause Audio  OK!!!", user.RecordingMark()));
    EXPECT_FALSE(app->Info(IDC_RESOLUTION).Enabled()) << "the resolution button is disabled while recording";
    EXPECT_TRUE(Shows(*app, IDC_RESOLUTION, kResolutionPictures, IDB_RES_640X480_PRESSED));
    // The camera is asked for YUY2 at 15 frames a second and the preview's size; the sound is
    // the mux's master stream.
    const std::optional<testbed::FormatRequest> asked = LastFormatRequest(TestbedDevicePath(L"VID_7B22&PID_1B13"));
    ASSERT_TRUE(asked);
    EXPECT_EQ(MEDIASUBTYPE_YUY2, asked->subtype);
    EXPECT_EQ(666666, asked->avgTimePerFrame);
    EXPECT_EQ(640, asked->width);
    EXPECT_EQ(480, asked->height);
    EXPECT_EQ(640u * 480 * 3, asked->sizeImage);
    EXPECT_EQ(S_OK, asked->result);
    standins::MuxSettingsRecord mux = {};
    ASSERT_TRUE(WaitUntil([&] { return standins::MuxSettingsRecord::ReadFor(app->Id(), &mux); }));
    EXPECT_EQ(2, mux.streams);
    EXPECT_EQ(1, mux.masterStreamCalls);
    EXPECT_EQ(1, mux.masterStream);
    // The warm-up hides the picture; the third tick ends it, the picture comes back and the
    // record button shows that it records.
    ASSERT_TRUE(user.WaitForRecordTick(1));
    EXPECT_EQ(kNoFrame, PreviewFrameNumber(*app)) << "the warm-up shows no picture";
    ASSERT_TRUE(user.WaitForRecordTick(3));
    EXPECT_TRUE(WaitForLivePreview(*app)) << "no picture after the warm-up";
    EXPECT_TRUE(VideoWindowPlacedFor(*app, 0, true));
    EXPECT_TRUE(Shows(*app, IDC_RECORD, kRecordPictures, IDB_RECORDING));
    // A snapshot click while recording does nothing at all: the button's notification, sent so
    // that it has been handled when the call returns (a lost click would prove nothing).
    ASSERT_TRUE(user.WaitForRecordTick(6));
    int from = log.LineCount();
    ASSERT_TRUE(app->Send(WM_COMMAND, MAKEWPARAM(IDC_SNAP, BN_CLICKED), reinterpret_cast<LPARAM>(app->Control(IDC_SNAP))));
    ASSERT_TRUE(user.StopRecording());
    EXPECT_FALSE(log.Contains("OnSnap", from));
    EXPECT_TRUE(MediaFolders::List(media.Pictures()).empty());
    const int ticks = user.RecordTicksAtStop();
    EXPECT_GE(ticks, 6);
    EXPECT_TRUE(app->Info(IDC_RESOLUTION).Enabled());
    // The record button keeps its hover look under the pointer; the resolution button its own.
    EXPECT_TRUE(Shows(*app, IDC_RECORD, kRecordPictures, IDB_RECORD_HOVER));
    EXPECT_TRUE(Shows(*app, IDC_RESOLUTION, kResolutionPictures, IDB_RES_640X480));
    EXPECT_TRUE(WaitForLivePreview(*app)) << "the preview came back after the stop";

    ASSERT_EQ(std::vector<std::wstring>{L"AVI0000.avi"}, Clips(media));
    const ClipReport clip = ReadClip(media.Video(L"AVI0000.avi"));
    ExpectPlayableClip(clip, 2);
    ASSERT_FALSE(clip.frames.empty());
    EXPECT_GE(clip.frames.front(), kWarmUpFrames) << "a frame of the warm-up reached the file";
    // The frames span the seconds recorded after the warm-up, and few or none were lost.
    const double seconds = clip.CameraFramesSpanned() / 15.0;
    EXPECT_GE(seconds, ticks - 3 - 1.0) << Describe(clip);
    EXPECT_LE(seconds, ticks - 3 + 1.0) << Describe(clip);
    EXPECT_GE(clip.frames.size(), clip.CameraFramesSpanned() * 9 / 10) << Describe(clip);
    // The frames spread over the sound's length (the master stream): within a few frames.
    EXPECT_TRUE(AtCameraRate(clip.frames.size(), clip.videoSeconds)) << "the length does not match the frames";
    EXPECT_NEAR(clip.videoSeconds, clip.audioSeconds, 0.05) << "the sound is the master stream";

    // A clip another program put where the next one would go survives, and the new clip takes
    // the next free number.
    ASSERT_TRUE(WriteFileBytes(media.Video(L"AVI0001.avi"), "someone's clip"));
    ASSERT_TRUE(user.StartRecording());
    ASSERT_TRUE(user.WaitForRecordTick(4));
    ASSERT_TRUE(user.StopRecording());
    EXPECT_EQ((std::vector<std::wstring>{L"AVI0000.avi", L"AVI0001.avi", L"AVI0002.avi"}), Clips(media));
    EXPECT_EQ("someone's clip", ReadFileBytes(media.Video(L"AVI0001.avi")));
    ExpectPlayableClip(ReadClip(media.Video(L"AVI0002.avi")), 2);

    // Closing the window while recording finishes the clip.
    ASSERT_TRUE(user.StartRecording());
    ASSERT_TRUE(user.WaitForRecordTick(4));
    from = log.LineCount();
    ASSERT_TRUE(app->Post(WM_CLOSE));
    ASSERT_TRUE(app->WaitForExit());
    EXPECT_TRUE(log.Contains(kRecordStopsWords, from));
    ExpectPlayableClip(ReadClip(media.Video(L"AVI0003.avi")), 2);
}

TEST(Recording, StopsAfterOneTwoOrThreeTicksLeaveNoClipAndKeepTheNumberAndAfterFourTheClipStays) {
    win::ComInit com;
    MediaFolders media;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = app->Log();
    AppUser user(*app);

    // With the test's result: how many short recordings were made again.
    struct Repeats {
        int n = 0;
        ~Repeats() { std::printf("short recordings: %d made again (a stop one tick late)\n", n); }
    } again;
    for (int wanted = 1; wanted <= 3; ++wanted) {
        // A stop meant for one tick that a slow machine let through one later is tried again.
        int ticks = -1;
        for (int attempt = 0; attempt < 3 && ticks != wanted; ++attempt) {
            if (attempt > 0) ++again.n;
            ASSERT_TRUE(user.StartRecording());
            ASSERT_TRUE(user.WaitForRecordTick(wanted));
            ASSERT_TRUE(user.StopRecording());
            ticks = user.RecordTicksAtStop();
            ASSERT_LT(ticks, 4) << "a stop right after tick " << wanted << " came after tick 4";
            EXPECT_TRUE(log.ContainsSince(kClipRefused + std::to_string(ticks) +
                                         "   m_nCapTimes=0", user.RecordingMark()));
            EXPECT_TRUE(Clips(media).empty()) << "after " << ticks << " ticks";
        }
        EXPECT_EQ(wanted, ticks);
    }
    ASSERT_TRUE(user.StartRecording());
    ASSERT_TRUE(user.WaitForRecordTick(4));
    ASSERT_TRUE(user.StopRecording());
    EXPECT_EQ(4, user.RecordTicksAtStop());
    EXPECT_EQ(std::vector<std::wstring>{L"AVI0000.avi"}, Clips(media));
    const ClipReport clip = ReadClip(media.Video(L"AVI0000.avi"), false);
    EXPECT_HRESULT_SUCCEEDED(clip.readHr);
    EXPECT_TRUE(clip.FramesAreCameraFrames()) << Describe(clip);
    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}

TEST(Recording, ADisplayChangeWhileRecordingLeavesTwoClips) {
    win::ComInit com;
    MediaFolders media;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = app->Log();
    AppUser user(*app);

    ASSERT_TRUE(user.StartRecording());
    ASSERT_TRUE(user.WaitForRecordTick(4));
    const int from = log.LineCount();
    ASSERT_TRUE(app->Post(WM_DISPLAYCHANGE, 24, MAKELPARAM(1280, 1024)));
    ASSERT_TRUE(log.WaitFor(kDisplayChange, kAppWaitMs, from));
    ASSERT_TRUE(user.WaitForRecordingRestart()) << log.Text();
    ASSERT_TRUE(user.WaitForRecordTick(4));
    ASSERT_TRUE(user.StopRecording());
    ASSERT_EQ((std::vector<std::wstring>{L"AVI0000.avi", L"AVI0001.avi"}), Clips(media));
    for (const wchar_t* name : {L"AVI0000.avi", L"AVI0001.avi"}) {
        SCOPED_TRACE(Narrow(name));
        ExpectPlayableClip(ReadClip(media.Video(name)), 2);
    }
    EXPECT_TRUE(WaitForLivePreview(*app));
    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}
