// Pictures and clips on drives of a known size, which scripts/test.sh mounts into the prefix
// when it may mount (root or password-less sudo; otherwise these tests fail under CI and are
// skipped elsewhere):
//   M:  a tmpfs of exactly 1200 MiB           N:  a tmpfs of exactly 50 MiB
//   O:  a folder of the build disk whose Videos folder is drive N: (the free space measured at
//       O:\ is the build disk's, the clip fills N:)
//   R:  a read-only tmpfs of 1300 MiB holding empty Pictures and Videos folders
// My Pictures and My Videos are pointed there through the prefix's user shell folders.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "AppUser.h"
#include "MediaTestSupport.h"
#include "Prerequisite.h"
#include "win/ComInit.h"

using namespace apptest;

namespace {

const ULONGLONG kMiB = 1024 * 1024;

// Fails under CI, else skips, when scripts/test.sh could not mount the drive.
#define SKIP_WITHOUT_DRIVE(root)                                                                         \
    do {                                                                                                 \
        if (::GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR)                                                  \
            MISSING_PREREQUISITE("drive " + Narrow(root) + " is not mounted (scripts/test.sh mounts it as root)"); \
    } while (0)

// Removes every file of the folder and, unless keepFolder, the folder.
void Empty(const std::wstring& folder, bool keepFolder) {
    for (const std::wstring& name : MediaFolders::List(folder)) ::DeleteFileW((folder + name).c_str());
    if (!keepFolder) ::RemoveDirectoryW(folder.c_str());
}

// Empties the folders before and after the test.
class Cleaned {
public:
    Cleaned(std::vector<std::wstring> folders, bool keepFolders) : m_folders(std::move(folders)), m_keep(keepFolders) {
        Clean();
    }
    ~Cleaned() { Clean(); }
    Cleaned(const Cleaned&) = delete;
    Cleaned& operator=(const Cleaned&) = delete;

private:
    void Clean() const {
        for (const std::wstring& folder : m_folders) Empty(folder, m_keep);
    }
    std::vector<std::wstring> m_folders;
    bool m_keep;
};

// Waits for the end of the stop of the recording that began at `recordingMark`: the record
// handler's exit line after "Record Stops" (its start wrote one too).
bool StopEnded(const AppLog& log, ULONGLONG recordingMark) {
    if (!log.WaitForSince(kRecordStops, recordingMark)) return false;
    return log.WaitForSince(kRecordOut,
                            static_cast<ULONGLONG>(log.MarkAfter(kRecordStops, recordingMark)));
}

}  // namespace

// Exactly 50 MB free takes a snapshot and exactly 1200 MB starts a recording; what they write
// leaves less, and then the snapshot, the running recording (at its fifth tick) and the next
// start are refused with the texts of a full disk.
TEST(DiskSpace, ThresholdsOfSnapshotAndRecordingOnDrivesOfExactSize) {
    SKIP_WITHOUT_DRIVE(L"M:\\");
    SKIP_WITHOUT_DRIVE(L"N:\\");
    win::ComInit com;
    const std::wstring pictures = L"N:\\Pictures\\", videos = L"M:\\Videos\\";
    Cleaned cleaned({pictures, videos}, false);
    ASSERT_EQ(1200 * kMiB, FreeBytes(L"M:\\")) << "drive M: holds other files";
    ASSERT_EQ(50 * kMiB, FreeBytes(L"N:\\")) << "drive N: holds other files";
    ShellFoldersMoved moved(L"N:\\Pictures", L"M:\\Videos");
    ASSERT_TRUE(moved.Ok());
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    ASSERT_TRUE(WaitForLivePreview(*app));
    const AppLog log = app->Log();
    AppUser user(*app);
    EXPECT_EQ(1200 * kMiB, FreeBytes(L"M:\\")) << "the application wrote on the video drive at its start";
    int from = log.LineCount();
    ASSERT_TRUE(user.Snapshot()) << user.Failure();
    EXPECT_EQ(std::vector<std::wstring>{L"IMG0000.jpg"}, MediaFolders::List(pictures));
    ASSERT_LT(FreeBytes(L"N:\\"), 50 * kMiB);
    MessageBoxInfo box = user.SnapshotRefusedWithBox();
    ASSERT_TRUE(box) << user.Failure();
    EXPECT_EQ(L"Disk is full and can't capture any image.", box.text);
    ASSERT_TRUE(app->PressButton(box, IDOK));
    EXPECT_EQ(std::vector<std::wstring>{L"IMG0000.jpg"}, MediaFolders::List(pictures));

    ASSERT_TRUE(user.StartRecording()) << "exactly 1200 MB free must start the recording";
    EXPECT_TRUE(log.WaitForSince("CCorvaselDlg::OnBnClickedRecord m_nCapState==0    IsDiskFull=0", user.RecordingMark()));
    box = app->WaitForMessageBox(kAppWaitMs + 10000);
    ASSERT_TRUE(box) << log.Text();
    EXPECT_EQ(L"Glimmora", box.caption);
    EXPECT_EQ(L"Disk is almost full and stop capture video.", box.text);
    EXPECT_TRUE(log.ContainsSince("CCorvaselDlg::OnTimer IsDiskFull=1 m_recordLenthInSec=5 (0: Not Full, 1: Full)", user.RecordingMark()));
    ASSERT_TRUE(app->PressButton(box, IDOK));
    ASSERT_TRUE(StopEnded(log, user.RecordingMark())) << log.Text();
    ASSERT_EQ(std::vector<std::wstring>{L"AVI0000.avi"}, MediaFolders::List(videos));
    const ClipReport clip = ReadClip(videos + L"AVI0000.avi");
    EXPECT_HRESULT_SUCCEEDED(clip.playHr) << Describe(clip);
    EXPECT_EQ(2u, clip.playedStreams);
    EXPECT_TRUE(clip.FramesAreCameraFrames()) << Describe(clip);
    EXPECT_TRUE(WaitForLivePreview(*app)) << "the preview came back after the stop";

    // Less than 1200 MB: the start is refused and nothing changes.
    from = log.LineCount();
    ASSERT_FALSE(user.StartRecording());
    box = app->WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(L"Glimmora", box.caption);
    EXPECT_EQ(L"Disk is almost full and can't capture any video.", box.text);
    ASSERT_TRUE(app->PressButton(box, IDOK));
    EXPECT_FALSE(log.Contains(kRecordStartsWords, from));
    EXPECT_EQ(std::vector<std::wstring>{L"AVI0000.avi"}, MediaFolders::List(videos));
    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}

// The free space is measured at the drive's root (the build disk) while the clip fills the
// 50 MiB drive mounted below it: the writer's failed write aborts the graph, the recording
// stops, and the part written is a clip every reader plays.
TEST(DiskSpace, ADiskThatFillsDuringARecordingStopsItThroughTheGraphsAbortAndLeavesAPlayableClip) {
    SKIP_WITHOUT_DRIVE(L"O:\\");
    if (FreeBytes(L"O:\\") < 1300 * kMiB) MISSING_PREREQUISITE("the build disk has less than 1300 MiB free");
    win::ComInit com;
    MediaFolders media;
    const std::wstring videos = L"O:\\Videos\\";
    Cleaned cleaned({videos}, true);
    ASSERT_EQ(50 * kMiB, FreeBytes(videos)) << "the drive below O:\\Videos holds other files";
    ShellFoldersMoved moved(media.Pictures().substr(0, media.Pictures().size() - 1), L"O:\\Videos");
    ASSERT_TRUE(moved.Ok());
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = app->Log();
    AppUser user(*app);

    ASSERT_TRUE(user.StartRecording());
    ASSERT_TRUE(log.WaitForSince("CCorvaselDlg::WindowProc event == EC_ERRORABORT!!!", user.RecordingMark(), kAppWaitMs + 30000))
        << log.Text();
    ASSERT_TRUE(StopEnded(log, user.RecordingMark())) << log.Text();
    EXPECT_TRUE(log.ContainsSince("CCorvaselDlg::WindowProc bAbort! is TRUE!!!", user.RecordingMark()));
    EXPECT_GE(user.RecordTicksAtStop(), 4) << "the drive filled before the clip was long enough to keep";
    EXPECT_TRUE(app->MessageBoxes().empty()) << "the disk measured is not full";
    ASSERT_EQ(std::vector<std::wstring>{L"AVI0000.avi"}, MediaFolders::List(videos));
    const ClipReport clip = ReadClip(videos + L"AVI0000.avi");
    ASSERT_HRESULT_SUCCEEDED(clip.readHr) << Describe(clip);
    EXPECT_HRESULT_SUCCEEDED(clip.playHr) << Describe(clip);
    EXPECT_EQ(2u, clip.playedStreams);
    EXPECT_TRUE(clip.FramesAreCameraFrames()) << Describe(clip);
    EXPECT_EQ(clip.frames.size(), clip.playedVideoFrames);
    EXPECT_GT(clip.videoSeconds, 1.0) << Describe(clip);
    EXPECT_TRUE(WaitForLivePreview(*app)) << "the preview came back after the stop";
    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}

// Media folders on a read-only drive: a snapshot and a recording store nothing, show nothing
// and the application goes on.
TEST(DiskSpace, ReadOnlyMediaFoldersStoreNothingAndTheApplicationGoesOn) {
    SKIP_WITHOUT_DRIVE(L"R:\\");
    win::ComInit com;
    ShellFoldersMoved moved(L"R:\\Pictures", L"R:\\Videos");
    ASSERT_TRUE(moved.Ok());
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    ASSERT_TRUE(WaitForLivePreview(*app));
    const AppLog log = app->Log();
    AppUser user(*app);
    int from = log.LineCount();
    ASSERT_TRUE(user.Snapshot()) << user.Failure();
    EXPECT_TRUE(log.Contains("CSampleGrabberCB::CopyBitmap[ERROR] cannot read", from));
    ASSERT_TRUE(user.StartRecording());
    EXPECT_TRUE(log.WaitForSince("CCorvaselDlg::InitCaptureGraph Could not create/hookup mux and writer", user.RecordingMark()));
    ASSERT_TRUE(user.WaitForRecordTick(4));
    ASSERT_TRUE(user.StopRecording());
    EXPECT_TRUE(WaitForLivePreview(*app));
    EXPECT_TRUE(app->MessageBoxes().empty());
    EXPECT_TRUE(MediaFolders::List(L"R:\\Pictures\\").empty());
    EXPECT_TRUE(MediaFolders::List(L"R:\\Videos\\").empty());
    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}
