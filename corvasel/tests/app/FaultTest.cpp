// Faults a user or an administrator meets while the application runs or starts: the camera
// unplugged, the down-scaler filter unregistered, no microphone, no pause-audio filter, no
// locale library, the video folder deleted, the disk filling during a recording. Each ends
// with a defined outcome and by itself: no crash, no hang, no file lost.
#include <gtest/gtest.h>

#include <optional>

#include <win/UniqueHandle.h>

#include "AppTraceLines.h"
#include "AppUser.h"
#include "FaultTestSupport.h"
#include "MainWindowControls.h"
#include "MediaTestSupport.h"
#include "Prerequisite.h"

using namespace apptest;

namespace {

const char kNoDownScalerBox[] = "Could not create Down Scaler (is pexa.ax registered?)";
const char kCameraBusyBox[] = "Camera is not installed or camera is occupied by another user";

// A 4-byte registry value of the camera's settings key; nullopt when missing.
std::optional<DWORD> CameraValue(const wchar_t* name, DWORD* type = nullptr) {
    DWORD value = 0, size = sizeof value, t = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, SettingsKey::kDefaultCamera, name, RRF_RT_ANY, &t, &value, &size) !=
            ERROR_SUCCESS ||
        size != sizeof value)
        return std::nullopt;
    if (type) *type = t;
    return value;
}

ULONGLONG FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Read by our reader, every video chunk a camera frame, in order.
bool Playable(const ClipReport& clip) {
    return SUCCEEDED(clip.readHr) && clip.FramesAreCameraFrames();
}

}  // namespace

// Unregistered, the down scaler cannot be made: its own box, then the start-up box, then the
// application ends by itself without writing any settings.
TEST(Faults, PexaUnregisteredAtStartEndsAfterTwoBoxes) {
    SettingsKey settings;
    MediaFolders media;
    PexaUnregistered pexa;
    ASSERT_TRUE(pexa.Ok());
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    AppProcess app(folder);
    ASSERT_TRUE(app.Started()) << Narrow(app.Error());

    for (const char* text : {kNoDownScalerBox, kCameraBusyBox}) {
        const MessageBoxInfo box = app.WaitForMessageBox();
        ASSERT_TRUE(box) << folder.Log().Text();
        EXPECT_EQ(L"Error!", box.caption);
        EXPECT_EQ(Widen(text), box.text);
        ASSERT_TRUE(app.PressButton(box, IDOK));
    }
    ASSERT_TRUE(app.WaitForExit()) << folder.Log().Text();
    EXPECT_TRUE(app.MessageBoxes().empty());
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, SettingsKey::kDefaultCamera));
    EXPECT_FALSE(folder.Log().Contains("DestroyWindow[SaveImageSetting]"));
}

// The camera unplugged while the preview runs: a resolution choice and a display change each
// fail to rebuild the preview without a message (the display change after its five attempts),
// a snapshot writes nothing; the camera plugged in again, the next choice brings the preview
// back. Then pexa.ax unregistered while running: the next choice shows the down scaler's box
// and the application goes on.
TEST(Faults, CameraUnpluggedWhilePreviewRunsThenRebuilds) {
    SettingsKey settings;
    MediaFolders media;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = folder.Log();
    AppUser user(*app);
    ASSERT_EQ(1, log.Count(kPreviewConnected));

    {
        Scenario unplugged(L"--no-camera");
        ASSERT_TRUE(unplugged.Ok());

        int from = log.LineCount();
        ASSERT_TRUE(user.ChooseResolution(0)) << user.Failure();   // 320x240
        EXPECT_FALSE(log.Contains(kPreviewConnected, from));
        EXPECT_FALSE(log.Contains("GetDownScaler Resolution", from));
        EXPECT_TRUE(app->MessageBoxes().empty());
        EXPECT_FALSE(app->Info(IDC_PREVIEW).Visible());   // no stale picture

        from = log.LineCount();
        ASSERT_TRUE(app->Post(WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768)));
        ASSERT_TRUE(log.WaitFor("=InitStillGraph();   nTimeout=5", kAppWaitMs, from)) << log.Text();
        ASSERT_TRUE(app->WaitForIdle());
        EXPECT_EQ(5, log.Count("0x80004005=InitStillGraph();", from));
        EXPECT_TRUE(app->MessageBoxes().empty());

        from = log.LineCount();
        ASSERT_TRUE(user.SnapshotRefused()) << user.Failure();
        EXPECT_TRUE(log.Contains("CCorvaselDlg::OnSnap[ERROR] No DownScaler interface!!!", from));
        EXPECT_TRUE(MediaFolders::List(media.Pictures(), L"IMG*").empty());
    }   // the camera is back

    int from = log.LineCount();
    ASSERT_TRUE(user.ChooseResolution(1)) << user.Failure();   // 640x480
    EXPECT_TRUE(log.Contains(kPreviewConnected, from)) << log.Text();
    EXPECT_TRUE(app->Info(IDC_PREVIEW).Visible());
    ASSERT_TRUE(user.Snapshot(media.Picture(L"IMG0000.jpg"))) << user.Failure();

    {
        PexaUnregistered pexa;
        ASSERT_TRUE(pexa.Ok());
        from = log.LineCount();
        ASSERT_TRUE(user.ChooseResolution(0)) << user.Failure();
        const MessageBoxInfo box = app->WaitForMessageBox();
        ASSERT_TRUE(box) << log.Text();
        EXPECT_EQ(Widen(kNoDownScalerBox), box.text);
        ASSERT_TRUE(app->PressButton(box, IDOK));
        ASSERT_TRUE(app->WaitForIdle());
        EXPECT_TRUE(app->MessageBoxes().empty());
        EXPECT_FALSE(log.Contains(kPreviewConnected, from));
        EXPECT_FALSE(app->Info(IDC_SNAP).Enabled());   // the error box disables the snapshot for good
    }
    from = log.LineCount();
    ASSERT_TRUE(user.ChooseResolution(1)) << user.Failure();
    EXPECT_TRUE(log.Contains(kPreviewConnected, from)) << log.Text();

    ASSERT_TRUE(app->Post(WM_CLOSE));
    ASSERT_TRUE(app->WaitForExit()) << log.Text();
    EXPECT_TRUE(log.Contains("DestroyWindow[SaveImageSetting]"));
}

// No microphone, no pause-audio filter and no locale library: the clip has video only (the
// filter is not needed without sound); the power-line frequency stays undetermined (-1) until
// shut-down stores what the camera reports. Then a microphone without the pause-audio filter:
// its box, no clip, the preview back.
TEST(Faults, NoMicrophoneNoPauseAudioNoLocaleLibrary) {
    SettingsKey settings;
    MediaFolders media;
    ASSERT_EQ(0, RunTestbedTool(L"reset-hardware"));
    Scenario scenario(L"--no-audio --no-pause-audio");
    ASSERT_TRUE(scenario.Ok());
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    ASSERT_TRUE(folder.Remove(L"glint_a.dll"));
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = folder.Log();
    AppUser user(*app);

    DWORD type = 0;
    EXPECT_EQ(0xFFFFFFFFu, CameraValue(L"PowerlineFrequency", &type).value_or(0));
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    EXPECT_TRUE(log.Contains(kFromRegistryUndetermined));
    EXPECT_FALSE(log.Contains(kFromLibrary));

    ASSERT_TRUE(user.StartRecording()) << user.Failure();
    ASSERT_TRUE(log.WaitFor("IsDiskFull=0 m_recordLenthInSec=5")) << log.Text();
    ULONGLONG stop = log.Mark();
    ASSERT_TRUE(user.StopRecording()) << user.Failure();
    ASSERT_TRUE(log.WaitForSince(kRecordOut, stop)) << log.Text();
    EXPECT_TRUE(app->MessageBoxes().empty());
    EXPECT_TRUE(log.Contains("There were no audio capture devices detected on this system."));
    EXPECT_FALSE(log.Contains("SetMasterStream failed"));
    const ClipReport clip = ReadClip(media.Video(L"AVI0000.avi"), false);
    EXPECT_TRUE(Playable(clip)) << Describe(clip);
    EXPECT_EQ(1u, clip.streams) << "no sound stream: " << Describe(clip);

    ASSERT_EQ(0, RunTestbedTool(L"install --no-pause-audio"));   // the scenario object puts the default back
    const int previews = log.Count(kPreviewConnected);
    // The start traces its beginning, then the recording graph's build shows the box.
    ASSERT_TRUE(user.StartRecording()) << user.Failure();
    const MessageBoxInfo box = app->WaitForMessageBox();
    ASSERT_TRUE(box) << log.Text();
    EXPECT_EQ(L"Error!", box.caption);
    EXPECT_EQ(L"Could not create Pause Audio (is mura.ax registered?)", box.text);
    ASSERT_TRUE(app->PressButton(box, IDOK));
    ASSERT_TRUE(app->WaitForIdle());
    stop = log.Mark();
    ASSERT_TRUE(user.StopRecording()) << user.Failure();
    ASSERT_TRUE(log.WaitForSince(kRecordOut, stop)) << log.Text();
    EXPECT_EQ(previews + 1, log.Count(kPreviewConnected));
    EXPECT_TRUE(app->MessageBoxes().empty());
    EXPECT_FALSE(app->Info(IDC_SNAP).Enabled());
    EXPECT_EQ(std::vector<std::wstring>{L"AVI0000.avi"}, MediaFolders::List(media.Videos(), L"AVI*"));

    ASSERT_TRUE(app->Post(WM_CLOSE));
    ASSERT_TRUE(app->WaitForExit()) << log.Text();
    EXPECT_EQ(2u, CameraValue(L"PowerlineFrequency", &type).value_or(0));   // the camera's 60 Hz
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
}

// My Videos deleted while the application runs: the strip keeps only the pictures, and a
// recording still makes a playable clip (the folder is made again).
TEST(Faults, VideoFolderDeletedWhileRunning) {
    SettingsKey settings;
    MediaFolders media;
    OwnVideoFolder videos;
    ASSERT_TRUE(videos.Ok());
    // Two clips and a picture no program can read: white thumbnails, but items all the same.
    for (const std::wstring& path : {videos.File(L"AVI0003.avi"), videos.File(L"AVI0004.avi"), media.Picture(L"IMG0002.jpg")}) {
        win::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_TRUE(file.IsValid());
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.Get(), "not a media file", 16, &written, nullptr));
    }
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = folder.Log();
    AppUser user(*app);
    ASSERT_TRUE(WaitUntil([&] { return ThumbnailCount(*app) == 3; })) << ThumbnailCount(*app);

    ASSERT_TRUE(videos.Delete());
    ASSERT_TRUE(user.Snapshot(media.Picture(L"IMG0003.jpg"))) << user.Failure();
    EXPECT_TRUE(WaitUntil([&] { return ThumbnailCount(*app) == 2; })) << ThumbnailCount(*app);

    ASSERT_TRUE(user.StartRecording()) << user.Failure();
    ASSERT_TRUE(log.WaitFor("IsDiskFull=0 m_recordLenthInSec=5")) << log.Text();
    const ULONGLONG stop = log.Mark();
    ASSERT_TRUE(user.StopRecording()) << user.Failure();
    ASSERT_TRUE(log.WaitForSince(kRecordOut, stop)) << log.Text();
    EXPECT_TRUE(app->MessageBoxes().empty());
    const ClipReport clip = ReadClip(videos.File(L"AVI0005.avi"), false);
    EXPECT_TRUE(Playable(clip)) << Describe(clip) << "\n" << log.Text();
    EXPECT_TRUE(WaitUntil([&] { return ThumbnailCount(*app) == 3; })) << ThumbnailCount(*app);

    ASSERT_TRUE(app->Post(WM_CLOSE));
    ASSERT_TRUE(app->WaitForExit()) << log.Text();
}

// The disk fills during a recording (drive L: shrinks to what is used): the recording stops
// with the full-disk message, the clip written so far stays playable, and a new recording is
// refused while the disk stays full.
TEST(Faults, DiskFillsDuringRecording) {
    SettingsKey settings;
    MediaFolders media;
    LowDiskVideos disk;
    if (!disk.Ok()) MISSING_PREREQUISITE(disk.Why());
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = folder.Log();
    AppUser user(*app);
    const std::wstring clipPath = std::wstring(LowDiskVideos::kFolder) + L"AVI0000.avi";

    ASSERT_TRUE(user.StartRecording()) << user.Failure();
    // Long enough to be kept (more than 3 seconds), with video in the file.
    ASSERT_TRUE(log.WaitFor("IsDiskFull=0 m_recordLenthInSec=5")) << log.Text();
    ASSERT_TRUE(WaitUntil([&] { return FileSize(clipPath) > (1u << 20); })) << log.Text();
    const int filled = log.LineCount();
    ASSERT_TRUE(disk.FillUp(2048));
    MessageBoxInfo box = app->WaitForMessageBox();
    ASSERT_TRUE(box) << log.Text();
    EXPECT_EQ(L"Glimmora", box.caption);
    EXPECT_EQ(L"Disk is almost full and stop capture video.", box.text);
    ASSERT_TRUE(app->PressButton(box, IDOK));
    ASSERT_TRUE(log.WaitFor(kRecordOut, kAppWaitMs, filled)) << log.Text();
    const ClipReport clip = ReadClip(clipPath, false);
    EXPECT_TRUE(Playable(clip)) << Describe(clip) << "\n" << log.Text();

    const int from = log.LineCount();
    box = user.RecordingRefusedWithBox();
    ASSERT_TRUE(box) << user.Failure();
    EXPECT_EQ(L"Disk is almost full and can't capture any video.", box.text);
    ASSERT_TRUE(app->PressButton(box, IDOK));
    EXPECT_FALSE(log.Contains(kRecordStarts, from));
    EXPECT_EQ(std::vector<std::wstring>{L"AVI0000.avi"}, MediaFolders::List(LowDiskVideos::kFolder, L"AVI*"));

    ASSERT_TRUE(app->Post(WM_CLOSE));
    ASSERT_TRUE(app->WaitForExit()) << log.Text();
}
