// The media library end to end: the strip after the first scan, the file numbers the first scan
// sets and later scans keep, clips first and the clip being recorded left out, a file another
// program copies in, and refreshes asked for while the thumbnail worker runs (retried once after
// it through timer 2, or dropped for a shell change).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "AppUser.h"
#include "MainWindowControls.h"
#include "MediaFixture.h"
#include "OpenHandlerLog.h"
#include "MediaActions.h"
#include "MediaTestSupport.h"
#include "StripView.h"

using namespace apptest;
using namespace testmedia;

namespace {

const UINT kShellChangeImg = 2024;   // WM_SHNOTIFY_IMG
const UINT kShellChangeAvi = 2025;   // WM_SHNOTIFY_AVI
const COLORREF kRed = RGB(220, 20, 30);

const char kRefresh[] = "CCorvaselDlg::OnBnClickedDirectory[IN] g_bUpdating=";

int CountRed(const BitmapPixels& p) {
    return p.Count(kRed, 16);
}

}  // namespace

TEST(MediaLibrary, EmptyFoldersGiveAnEmptyStripAndTheFirstPictureAndClipAreNumberZero) {
    MediaFolders media;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = app->Log();
    AppUser user(*app);
    StripView strip(*app);
    ASSERT_TRUE(WaitForLivePreview(*app));
    EXPECT_EQ(0, strip.Count());
    EXPECT_FALSE(app->Info(IDC_DELIMG).Enabled());
    EXPECT_EQ(1, log.Count(std::string(kRefresh) + "0"));

    int from = log.LineCount();
    ASSERT_TRUE(user.Snapshot()) << user.Failure();
    EXPECT_TRUE(FileExists(media.Picture(L"IMG0000.jpg")));
    ASSERT_TRUE(WaitForFill(*app, from));
    // The start ran no worker: the snapshot's refresh ran the first one.
    EXPECT_EQ(1, log.Count(kWorkerIn));
    EXPECT_EQ(FindLine(log.Lines(), kWorkerIn), FindLine(log.Lines(), kWorkerIn, from));
    EXPECT_EQ(1, strip.Count());
    EXPECT_TRUE(strip.Selected(0)) << "the newest item is selected after a snapshot";
    EXPECT_TRUE(app->Info(IDC_DELIMG).Enabled());

    ASSERT_TRUE(user.StartRecording()) << user.Failure();
    ASSERT_TRUE(WaitForLivePreview(*app)) << "no picture after the warm-up";
    EXPECT_TRUE(FileExists(media.Video(L"AVI0000.avi")));
    // A refresh during the recording: the clip being written is found but not listed.
    from = log.LineCount();
    ASSERT_TRUE(app->Post(kShellChangeAvi));
    ASSERT_TRUE(WaitForFill(*app, from));
    EXPECT_TRUE(log.Contains("CCorvaselDlg::GetImageFileInformation filename=AVI0000.avi", from));
    EXPECT_TRUE(log.Contains("CCorvaselDlg::GetImageFileInformation m_nCapCount=0", from));
    EXPECT_EQ(1, strip.Count());
    EXPECT_EQ(0, strip.SelectedCount());

    ASSERT_TRUE(user.StopRecording()) << user.Failure();
    ASSERT_TRUE(WaitForLivePreview(*app)) << "no picture after the stop";
    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}

TEST(MediaLibrary, TheFirstScanNumbersAfterTheLastMatchingNameAndLaterScansKeepTheNumbers) {
    MediaFolders media;
    MediaFixture files;
    // Enumerated in name order (without case): img0001.jpg, IMG0010.jpg, IMG_0003.jpg, photo.jpg.
    // IMG_0003.jpg is the last name that begins with IMG, though IMG0010.jpg comes before it
    // with the higher number; img0001.jpg and photo.jpg are neither listed nor counted.
    files.Picture(media.Picture(L"IMG0010.jpg"), 640, 480, kRed);
    files.Picture(media.Picture(L"IMG_0003.jpg"), 640, 480, kRed);
    files.Picture(media.Picture(L"img0001.jpg"), 640, 480, kRed);
    files.Picture(media.Picture(L"photo.jpg"), 640, 480, kRed);
    ClipSpec clip;
    files.Clip(media.Video(L"AVI0002.avi"), clip);
    ASSERT_TRUE(files.Ok());

    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = app->Log();
    AppUser user(*app);
    StripView strip(*app);
    ASSERT_TRUE(WaitForSettledFill(*app));
    ASSERT_TRUE(WaitForLivePreview(*app));

    // Clips first: item 0 is the clip (its frame at 2.5 s), then the two pictures.
    EXPECT_EQ(3, strip.Count());
    EXPECT_TRUE(log.Contains("CCorvaselDlg::GetImageFileInformation filename=AVI0002.avi"));
    EXPECT_TRUE(log.Contains("CCorvaselDlg::GetImageFileInformation m_nCapCount=1"));
    uint32_t number = 0;
    EXPECT_TRUE(WaitUntil([&] { return ThumbnailFrameNumber(strip.Thumbnail(0), &number); })) << strip.Layout();
    EXPECT_EQ(FrameNumberAt(clip, 2.5), number);
    for (int k : {1, 2}) {
        const BitmapPixels thumb = strip.Thumbnail(k);
        EXPECT_EQ(80 * 60, CountRed(thumb)) << k << ": " << DescribeOthers(thumb, kRed, 16) << "; " << strip.Layout();
    }

    int from = log.LineCount();
    ASSERT_TRUE(user.Snapshot()) << user.Failure();
    EXPECT_TRUE(FileExists(media.Picture(L"IMG0004.jpg")));
    EXPECT_FALSE(FileExists(media.Picture(L"IMG0011.jpg")));
    ASSERT_TRUE(WaitForFill(*app, from));
    EXPECT_EQ(4, strip.Count());
    EXPECT_TRUE(strip.Selected(3));

    // Another program copies a picture in: the stand-in's notification refreshes the strip and
    // the picture appears once.
    from = log.LineCount();
    files.Remember(media.Picture(L"IMG0050.jpg"));
    ASSERT_TRUE(::CopyFileW(media.Picture(L"IMG0010.jpg").c_str(), media.Picture(L"IMG0050.jpg").c_str(), TRUE));
    ASSERT_TRUE(log.WaitFor(kShellChange, kAppWaitMs, from)) << log.Text();
    ASSERT_TRUE(WaitForFill(*app, from));
    EXPECT_TRUE(strip.WaitForCount(5));

    // The later scans changed no number: the next picture is IMG0005.jpg, not IMG0051.jpg.
    from = log.LineCount();
    ASSERT_TRUE(user.Snapshot()) << user.Failure();
    EXPECT_TRUE(FileExists(media.Picture(L"IMG0005.jpg")));
    EXPECT_FALSE(FileExists(media.Picture(L"IMG0051.jpg")));
    ASSERT_TRUE(WaitForFill(*app, from));

    // The clip after AVI0002.avi is AVI0003.avi; a refresh while it is recorded lists the clip
    // before it and selects that one.
    ASSERT_TRUE(user.StartRecording()) << user.Failure();
    ASSERT_TRUE(WaitForLivePreview(*app)) << "no picture after the warm-up";
    EXPECT_TRUE(FileExists(media.Video(L"AVI0003.avi")));
    from = log.LineCount();
    ASSERT_TRUE(app->Post(kShellChangeAvi));
    ASSERT_TRUE(WaitForFill(*app, from));
    EXPECT_TRUE(log.Contains("CCorvaselDlg::GetImageFileInformation m_nCapCount=1", from));
    EXPECT_EQ(6, strip.Count());
    EXPECT_EQ(1, strip.SelectedCount());
    EXPECT_TRUE(strip.Selected(0));
    ASSERT_TRUE(user.StopRecording()) << user.Failure();
    ASSERT_TRUE(WaitForLivePreview(*app)) << "no picture after the stop";
    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}

// While a worker fills a strip of many pictures: a shell change is dropped; a snapshot and a
// delete only set timer 2 (which asks again while the worker runs), and exactly one refresh
// follows the worker; a double click opens nothing.
class RefreshDuringWorker : public testing::Test {
protected:
    static constexpr int kPictures = 80;
    static constexpr int kAttempts = 6;
    // A fill of this strip is long on purpose: bound the wait for its end by the work, not by
    // the wait for one answer of the application.
    static constexpr DWORD kFillWaitMs = 6 * kAppWaitMs;

    // With the test's result: how often an action that missed the worker was tried again.
    void TearDown() override {
        std::string notes;
        for (const std::string& what : repeats) notes += (notes.empty() ? " (" : "; ") + what;
        std::printf("refresh during worker: %zu actions tried again on a later worker%s\n", repeats.size(),
                    notes.empty() ? "" : (notes + ")").c_str());
    }

    void SetUp() override {
        files.Picture(media.Picture(L"IMG1000.jpg"), 1280, 960, kRed);
        for (int i = 1; i < kPictures; ++i) {
            const std::wstring copy = media.Picture(L"IMG" + std::to_wstring(1000 + i) + L".jpg");
            files.Remember(copy);
            ASSERT_TRUE(::CopyFileW(media.Picture(L"IMG1000.jpg").c_str(), copy.c_str(), TRUE));
        }
        ASSERT_TRUE(files.Ok());
        ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
        app = StartApp(folder);
        ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
        ASSERT_TRUE(WaitForFill(*app, 0, kFillWaitMs));
        ASSERT_TRUE(WaitForLivePreview(*app));
    }

    // Starts a worker through a refresh; the index of its first line, -1 when none came.
    // `listed` keeps the strip's count from just before.
    int StartWorker() {
        listed = AppUser(*app).StripItems();
        const int from = Log().LineCount();
        if (!app->Post(kShellChangeImg) || !Log().WaitFor(kWorkerIn, kAppWaitMs, from)) return -1;
        return FindLine(Log().Lines(), kWorkerIn, from);
    }
    // True when line `mark` (>= 0) was written while the worker that started at line `in` ran.
    bool Inside(int in, int mark) const {
        const int out = FindLine(Log().Lines(), kWorkerEnd, in);
        return mark > in && (out < 0 || mark < out);
    }
    // Runs the action during a worker until its sign (a trace line, waited for from the
    // action's start) falls inside one. The action gets the worker's first line and answers
    // false when it found the worker gone before it could act. The worker's first line; -1
    // when no attempt made it.
    int DuringWorker(const std::function<bool(int in)>& action, const std::string& sign, const std::string& what) {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            if (attempt > 0) repeats.push_back(what);
            const int in = StartWorker();
            if (in < 0) return -1;
            const int from = Log().LineCount();
            if (action(in)) {
                if (!Log().WaitFor(sign, kAppWaitMs, from)) return -1;
                if (Inside(in, FindLine(Log().Lines(), sign, from))) return in;
            }
            // An action that came after the worker may have started a fill of its own (a delete
            // or a snapshot refreshes at once), and a refresh asked for while one runs is
            // dropped: the next attempt starts from a strip no fill is busy with.
            if (!WaitUntil([&] { return AppUser(*app).StripSettled(); }, kFillWaitMs, 50) || !app->WaitForIdle())
                return -1;
        }
        return -1;
    }
    // Waits until the running fill (of the worker that started at line `in`) has put item k in
    // again, the strip having been emptied first; false when the worker ended meanwhile.
    bool FilledUpTo(StripView& strip, int in, int k) {
        WaitUntil([&] {
            const int n = strip.Count();
            return (n > k && n < listed) || Log().Contains(kWorkerEnd, in);
        }, kFillWaitMs);
        return !Log().Contains(kWorkerEnd, in);
    }
    // After a worker that started at line `in` and had a refresh asked for during it: that worker
    // ends, exactly one refresh follows, and its worker ends too.
    void ExpectOneRefreshAfter(int in) {
        ASSERT_TRUE(Log().WaitFor(kWorkerEnd, kFillWaitMs, in));
        const int out = FindLine(Log().Lines(), kWorkerEnd, in);
        ASSERT_TRUE(Log().WaitFor(kWorkerIn, kAppWaitMs, out));
        const int next = FindLine(Log().Lines(), kWorkerIn, out);
        ASSERT_TRUE(WaitForFill(*app, next, kFillWaitMs));
        const std::vector<std::string> lines = Log().Lines();
        // Timer 2 asks again every 500 ms while the worker runs: at least once before its end.
        EXPECT_LE(1, CountLines(lines, std::string(kRefresh) + "1", in, out));
        EXPECT_EQ(1, CountLines(lines, std::string(kRefresh) + "0", out, next));
        EXPECT_EQ(0, CountLines(lines, kRefresh, next));
    }
    AppLog Log() const { return app->Log(); }

    MediaFolders media;
    MediaFixture files;
    AppFolder folder;
    std::unique_ptr<AppProcess> app;
    std::vector<std::string> repeats;   // what was tried again
    int listed = 0;                     // the strip's count before the last worker started
};

TEST_F(RefreshDuringWorker, AShellChangeIsDroppedASnapshotAndADeleteAreRetriedOnceAfterIt) {
    StripView strip(*app);
    ASSERT_EQ(kPictures, strip.Count());
    ASSERT_EQ(80, strip.Thumbnail(0).width);   // finds the first thumbnail's place while the strip shows

    // A shell change while the worker runs: not even traced, no refresh at all.
    bool dropped = false;
    for (int attempt = 0; attempt < kAttempts && !dropped; ++attempt) {
        if (attempt > 0) repeats.push_back("shell change");
        const int in = StartWorker();
        ASSERT_GE(in, 0);
        const int from = Log().LineCount();
        ASSERT_TRUE(app->Send(kShellChangeImg));   // handled when Send returns
        const std::vector<std::string> lines = Log().Lines();
        if (FindLine(lines, kWorkerEnd, in) < 0) {
            EXPECT_EQ(0, CountLines(lines, "WM_SHNOTIFY_IMG", from));
            dropped = true;
        }
        ASSERT_TRUE(WaitForFill(*app, in, kFillWaitMs));
        if (dropped) {
            EXPECT_EQ(0, Log().Count(kRefresh, from));
        }
    }
    EXPECT_TRUE(dropped) << "no attempt landed while a worker ran";

    // A snapshot while the worker runs.
    int in = DuringWorker([&](int) { return DeliverClick(*app, "snapshot click", IDC_SNAP, kSnapIn); },
                          kRefresh, "snapshot");
    ASSERT_GE(in, 0) << "no snapshot landed while a worker ran";
    ExpectOneRefreshAfter(in);
    const int afterSnapshots = strip.Count();
    EXPECT_GT(afterSnapshots, kPictures);

    // A double click while the worker runs opens nothing. Every double click traced with the
    // flag clear (an attempt that came too late, and the one after the worker) opens item 1.
    shelltest::OpenHandlerLog opened;
    const int openFrom = Log().LineCount();
    in = DuringWorker([&](int start) { return FilledUpTo(strip, start, 1) && strip.DoubleClick(1); },
                      "CCorvaselDlg::OnNotify g_bUpdating=", "double click");
    ASSERT_GE(in, 0) << "no double click landed while a worker ran";
    std::vector<std::string> lines = Log().Lines();
    EXPECT_NE(std::string::npos, lines[FindLine(lines, "CCorvaselDlg::OnNotify g_bUpdating=", in)].find("=1"));
    ASSERT_TRUE(WaitForFill(*app, in, kFillWaitMs));
    int from = Log().LineCount();
    ASSERT_TRUE(strip.DoubleClick(1));
    ASSERT_TRUE(Log().WaitFor("CCorvaselDlg::OnNotify g_bUpdating=0", kAppWaitMs, from));
    ASSERT_TRUE(app->WaitForIdle());
    const size_t opens = static_cast<size_t>(Log().Count("CCorvaselDlg::OnNotify g_bUpdating=0", openFrom));
    ASSERT_TRUE(opened.WaitForLines(opens));
    const std::vector<std::wstring> paths = opened.NewLines();
    EXPECT_EQ(opens, paths.size());
    for (const std::wstring& path : paths) EXPECT_EQ(0, _wcsicmp(media.Picture(L"IMG1001.jpg").c_str(), path.c_str()));

    // A delete while the worker runs: one item clicked, Delete, OK.
    in = DuringWorker(
        [&](int start) {
            if (!FilledUpTo(strip, start, 1) || !strip.Click(0) || !app->PressKeys({VK_DELETE})) return false;
            const MessageBoxInfo box = app->WaitForMessageBox();
            return box && app->PressButton(box, IDOK);
        },
        kRefresh, "delete");
    ASSERT_GE(in, 0) << "no delete landed while a worker ran";
    ExpectOneRefreshAfter(in);
    EXPECT_LT(strip.Count(), afterSnapshots);
    EXPECT_FALSE(FileExists(media.Picture(L"IMG1000.jpg")));

    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}
