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

#include "StressSupport.h"

using namespace apptest;

namespace {

const int kIdStrip = 1014;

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

// Waits until the worker has put at least one item in the strip but not all of them; false when
// it finished first (the machine was too quick to see the race: the caller says so).
bool WorkerIsDrawing(const AppUser& user, int all) {
    WaitUntil([&] { const int n = user.StripItems(); return n >= 1 || n < 0; });
    const int n = user.StripItems();
    return n >= 1 && n < all;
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
    AppUser user(*app, folder, media);

    // Snapshots go on after the seeded numbers; each one restarts the worker's fill later.
    int next = kSeeded, racedActions = 0;
    std::vector<std::wstring> deleted;
    for (int round = 0; round < 3; ++round) {
        if (WorkerIsDrawing(user, next - static_cast<int>(deleted.size()))) ++racedActions;
        ASSERT_TRUE(user.Snapshot(next)) << user.Failure();
        ++next;
        ASSERT_TRUE(user.Snapshot(next)) << user.Failure();
        ++next;
        const HWND strip = app->Control(kIdStrip);
        // What the strip lists so far selected (Ctrl+A) and deleted, while the worker may still
        // draw. A refill that starts between the keys drops the selection: then again.
        ASSERT_TRUE(WaitUntil([&] { return user.StripItems() >= 1; }));
        if (user.StripItems() < kSeeded) ++racedActions;
        const std::vector<std::wstring> before = MediaFolders::List(media.Pictures(), L"IMG*");
        bool asked = false;
        for (int attempt = 0; attempt < 5 && !asked; ++attempt) {
            ASSERT_TRUE(app->PressKeys({VK_CONTROL, 'A'}));
            if (!WaitUntil([&] { return app->Send(strip, LVM_GETSELECTEDCOUNT, 0, 0).value_or(0) >= 1; })) continue;
            ASSERT_TRUE(app->PressKeys({VK_DELETE}));
            MessageBoxInfo box = app->WaitForMessageBox(5000);
            if (!box) continue;
            ASSERT_TRUE(app->PressButton(box, IDOK));
            asked = true;
        }
        ASSERT_TRUE(asked) << "no delete question";
        // The deletes run on the window's thread after the answer: wait until it is through.
        ASSERT_TRUE(app->WaitForIdle());
        const std::vector<std::wstring> after = MediaFolders::List(media.Pictures(), L"IMG*");
        ASSERT_LT(after.size(), before.size()) << "no picture deleted";
        for (const std::wstring& name : before)
            if (std::find(after.begin(), after.end(), name) == after.end()) deleted.push_back(name);
        const std::optional<bool> heaps = RemoteHeapsValid(app->Handle());
        ASSERT_TRUE(heaps.has_value()) << "heap check did not run: " << RemoteHeapCheckFailure();
        EXPECT_TRUE(*heaps) << "a heap of the application is damaged";
    }
    std::printf("thumbnail race: %d of 6 actions came while the worker drew\n", racedActions);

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
        AppUser user(*app, folder, media);
        if (WorkerIsDrawing(user, kPictures)) ++raced;
        if (run % 10 == 0) {
            const std::optional<bool> heaps = RemoteHeapsValid(app->Handle());
            ASSERT_TRUE(heaps.has_value()) << "heap check did not run: " << RemoteHeapCheckFailure();
            EXPECT_TRUE(*heaps) << "a heap of the application is damaged";
        }
        ASSERT_TRUE(app->Post(WM_CLOSE));
        ASSERT_TRUE(app->WaitForExit()) << "no end after the close";
        EXPECT_LT(app->ExitCode(), 0xC0000000u) << "ended by an exception";
        EXPECT_TRUE(folder.Log().Contains("CCorvaselDlg::OnClose ================== Application Ends"));
    }
    std::printf("thumbnail race: %d of %d closes came while the worker drew\n", raced, runs);
    // Every picture is still there, untouched by the closes.
    EXPECT_EQ(static_cast<size_t>(kPictures), MediaFolders::List(media.Pictures(), L"IMG*").size());
    EXPECT_EQ(LargePicture(), ReadFileBytes(media.Picture(Numbered(kPictures - 1))));
}
