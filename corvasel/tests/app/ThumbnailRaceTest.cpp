// The thumbnail worker against the user: snapshots and deletes while it draws, and closing the
// window while it draws 200 thumbnails, again and again. Run under Wine's heap checking (CTest
// fails on any heap report); the application's heaps are also validated from inside its process
// while the worker runs. GLIMMORA_CLOSE_RUNS sets the number of closes (scripts/soak.sh: 50).
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppTraceLines.h"
#include "MainWindowControls.h"
#include "StressSupport.h"

using namespace apptest;

namespace {

std::wstring Numbered(int number) {
    wchar_t name[32];
    _snwprintf(name, 32, L"IMG%04d.jpg", number);
    name[31] = L'\0';
    return name;
}

// A 1280x1024 JPEG with a gradient (large pictures keep the worker busy), made once.
const std::string& LargePicture() {
    static std::string bytes = [] {
        using namespace Gdiplus::DllExports;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return std::string();
        const int w = 1280, h = 1024;
        std::vector<BYTE> pixels(static_cast<size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                BYTE* p = &pixels[(static_cast<size_t>(y) * w + x) * 3];
                p[0] = static_cast<BYTE>(x * 7 + y);
                p[1] = static_cast<BYTE>(y * 3);
                p[2] = static_cast<BYTE>((x ^ y) & 0xFF);
            }
        std::string result;
        Gdiplus::GpBitmap* bitmap = nullptr;
        if (GdipCreateBitmapFromScan0(w, h, w * 3, PixelFormat24bppRGB, pixels.data(), &bitmap) == Gdiplus::Ok) {
            UINT n = 0, size = 0;
            GdipGetImageEncodersSize(&n, &size);
            std::vector<BYTE> block(size);
            auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
            if (size && GdipGetImageEncoders(n, size, codecs) == Gdiplus::Ok) {
                for (UINT i = 0; i < n; ++i) {
                    if (std::wstring(codecs[i].MimeType) != L"image/jpeg") continue;
                    const std::wstring path = ExeFolder() + L"thumbnail_race_source.jpg";
                    if (GdipSaveImageToFile(bitmap, path.c_str(), &codecs[i].Clsid, nullptr) == Gdiplus::Ok) {
                        result = ReadFileBytes(path);
                        ::DeleteFileW(path.c_str());
                    }
                    break;
                }
            }
            GdipDisposeImage(bitmap);
        }
        Gdiplus::GdiplusShutdown(token);
        return result;
    }();
    return bytes;
}

bool FillPictures(const MediaFolders& media, int count) {
    const std::string& bytes = LargePicture();
    if (bytes.empty()) return false;
    for (int i = 0; i < count; ++i)
        if (!WriteFileBytes(media.Picture(Numbered(i)), bytes)) return false;
    return true;
}

int CloseRuns() {
    const char* text = std::getenv("GLIMMORA_CLOSE_RUNS");
    const int runs = text ? std::atoi(text) : 0;
    return runs > 0 ? runs : 5;
}

// Waits until the worker has put at least one item in the strip.
void WaitForFirstItem(const AppUser& user) {
    WaitUntil([&] { const int n = user.StripItems(); return n >= 1 || n < 0; });
}

// Whether the first line from `from` on that holds the action's text was written while a
// worker drew: after a worker's first line with no end of a worker between them.
bool WhileWorkerDrew(const std::vector<std::string>& lines, const std::string& action, size_t from) {
    bool drawing = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(kWorkerIn) != std::string::npos) drawing = true;
        if (lines[i].find(kWorkerEnd) != std::string::npos) drawing = false;
        if (i >= from && lines[i].find(action) != std::string::npos) return drawing;
    }
    return false;
}

}  // namespace

TEST(ThumbnailRace, SnapshotsAndDeletesWhileTheWorkerDraws) {
    const int kSeeded = 150;
    MediaFolders media;
    SettingsKey settings;
    ASSERT_TRUE(FillPictures(media, kSeeded));
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    AppUser user(*app);

    // Snapshots go on after the seeded numbers; each one restarts the worker's fill later.
    const AppLog log = app->Log();
    int next = kSeeded, racedActions = 0, emptiedByFill = 0;
    std::vector<std::wstring> deleted;
    for (int round = 0; round < 3; ++round) {
        WaitForFirstItem(user);
        for (int shot = 0; shot < 2; ++shot) {
            const int from = log.LineCount();
            ASSERT_TRUE(user.Snapshot(media.Picture(Numbered(next)))) << user.Failure();
            ++next;
            if (WhileWorkerDrew(log.Lines(), kSnapIn, static_cast<size_t>(from))) ++racedActions;
        }
        // What the strip lists so far selected (Ctrl+A) and deleted, while the worker may still
        // draw. A fill that begins after the selection empties the strip and the selection with
        // it, and Delete then rightly asks nothing: only when the log shows such a fill are the
        // two keys pressed again (counted).
        WaitForFirstItem(user);
        const std::vector<std::wstring> before = MediaFolders::List(media.Pictures(), L"IMG*");
        const int from = log.LineCount();
        bool asked = false;
        for (int attempt = 0; attempt < 4 && !asked; ++attempt) {
            const ULONGLONG keys = log.Mark();
            std::string failure;
            ASSERT_TRUE(app->DeliverInput(
                "Ctrl+A", [&] { return app->PressKeys({VK_CONTROL, 'A'}); },
                [&] { return user.StripSelected() >= 1 || log.ContainsSince(kWorkerIn, keys); }, &failure))
                << failure;
            const ULONGLONG selected = log.Mark();
            if (user.StripSelected() < 1) {
                ++emptiedByFill;   // a fill began after the keys
                continue;
            }
            ASSERT_TRUE(app->PressKeys({VK_DELETE}));
            WaitUntil([&] {
                return !app->MessageBoxes().empty() || (log.ContainsSince(kWorkerIn, selected) && user.StripSelected() == 0);
            });
            MessageBoxInfo box = app->WaitForMessageBox(1000);
            if (!box) {
                ASSERT_TRUE(log.ContainsSince(kWorkerIn, selected))
                    << "Delete with a selection asked no question, and no fill emptied the strip";
                ++emptiedByFill;
                continue;
            }
            ASSERT_TRUE(app->PressButton(box, IDOK));
            asked = true;
        }
        ASSERT_TRUE(asked) << "no delete question in 4 tries, each emptied by a fill";
        // The deletes run on the window's thread after the answer: wait until it is through.
        ASSERT_TRUE(app->WaitForIdle());
        ASSERT_TRUE(log.WaitFor(kDeleteName, kAppWaitMs, from));
        if (WhileWorkerDrew(log.Lines(), kDeleteName, static_cast<size_t>(from))) ++racedActions;
        const std::vector<std::wstring> after = MediaFolders::List(media.Pictures(), L"IMG*");
        ASSERT_LT(after.size(), before.size()) << "no picture deleted";
        for (const std::wstring& name : before)
            if (std::find(after.begin(), after.end(), name) == after.end()) deleted.push_back(name);
        const std::optional<bool> heaps = RemoteHeapsValid(app->Handle());
        ASSERT_TRUE(heaps.has_value()) << "heap check did not run: " << RemoteHeapCheckFailure();
        EXPECT_TRUE(*heaps) << "a heap of the application is damaged";
    }
    std::printf("thumbnail race: %d of 9 actions came while the worker drew; %d selections emptied by a fill; %s\n",
                racedActions, emptiedByFill, app->InputReport().c_str());
    // 150 pictures of 1280x1024 take the worker seconds to draw, and every snapshot makes it
    // draw them all again: an action that never meets it means the race was not run.
    EXPECT_GE(racedActions, 1) << "no action came while the worker drew";
    std::string inputs;
    EXPECT_TRUE(InputRepeatsWithinAllowance(*app, &inputs)) << "input lost too often:\n" << inputs;

    // Every seeded picture but the deleted ones, and every snapshot, once; the strip lists them.
    std::vector<std::wstring> expected;
    for (int i = 0; i < next; ++i)
        if (std::find(deleted.begin(), deleted.end(), Numbered(i)) == deleted.end()) expected.push_back(Numbered(i));
    ASSERT_GE(deleted.size(), 3u);
    EXPECT_EQ(expected, MediaFolders::List(media.Pictures(), L"IMG*"));
    for (int i = kSeeded; i < next; ++i) EXPECT_GT(DecodedPictureSize(media.Picture(Numbered(i))).cx, 0);
    EXPECT_TRUE(user.WaitForStrip(static_cast<int>(expected.size()))) << user.Failure();
    const std::optional<bool> heaps = RemoteHeapsValid(app->Handle());
    EXPECT_TRUE(heaps.value_or(false));

    ASSERT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
    EXPECT_LT(app->ExitCode(), 0xC0000000u) << "ended by an exception";
}

TEST(ThumbnailRace, ClosingWhileTheWorkerDraws200Thumbnails) {
    const int kPictures = 200;
    MediaFolders media;
    SettingsKey settings;
    ASSERT_TRUE(FillPictures(media, kPictures));
    const int runs = CloseRuns();
    int raced = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("close " + std::to_string(run));
        AppFolder folder;
        ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
        auto app = StartApp(folder);
        ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
        AppUser user(*app);
        WaitForFirstItem(user);
        if (run % 10 == 0) {
            const std::optional<bool> heaps = RemoteHeapsValid(app->Handle());
            ASSERT_TRUE(heaps.has_value()) << "heap check did not run: " << RemoteHeapCheckFailure();
            EXPECT_TRUE(*heaps) << "a heap of the application is damaged";
        }
        ASSERT_TRUE(app->Post(WM_CLOSE));
        ASSERT_TRUE(app->WaitForExit()) << "no end after the close";
        EXPECT_LT(app->ExitCode(), 0xC0000000u) << "ended by an exception";
        EXPECT_TRUE(folder.Log().Contains(kAppEnds));
        if (WhileWorkerDrew(folder.Log().Lines(), kCloseIn, 0)) ++raced;
    }
    std::printf("thumbnail race: %d of %d closes came while the worker drew\n", raced, runs);
    EXPECT_GE(raced, 1) << "no close came while the worker drew";
    // Every picture is still there, untouched by the closes.
    EXPECT_EQ(static_cast<size_t>(kPictures), MediaFolders::List(media.Pictures(), L"IMG*").size());
    EXPECT_EQ(LargePicture(), ReadFileBytes(media.Picture(Numbered(kPictures - 1))));
}
