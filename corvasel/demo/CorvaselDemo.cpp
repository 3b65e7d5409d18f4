// The demo behind scripts/run.sh on a screen nobody looks at (Xvfb): starts corvasel.exe through
// the application-test driver, waits until the preview shows the test camera's live picture,
// saves a PNG screenshot of the window, takes one snapshot and records a clip of about five
// seconds with the application's own buttons, prints the paths of the picture and the clip, and
// closes the application. Each step is a method of Demo.
//
//   corvasel_demo.exe --screenshot PATH [--log PATH]
//
// The picture's and the clip's paths are printed as "picture: PATH" and "clip: PATH" (Windows
// paths in the prefix). Exit code 0 when every step worked; otherwise a message on stderr, the
// tail of the application's trace log and what the demo saw (the media folders' files, the
// application's windows), and 1. --log keeps a copy of the whole trace log at PATH.
//
// It clicks as a patient user would: not within the application's 300 ms after its start-up (it
// ignores the snapshot button then), and again only when a click provably never arrived (no
// trace line of its handler, no new file, the application idle); each repeat is printed.
#include <windows.h>

#include <gdiplus.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "AppProcess.h"
#include "AppTraceLines.h"
#include "FileUtil.h"
#include "MainWindowControls.h"
#include "PreviewCheck.h"
#include "Wait.h"

using namespace testing_support;

namespace {

// Saves screen pixels as a PNG file with GDI+'s encoder.
bool SavePng(const BitmapPixels& pixels, const std::wstring& path) {
    using namespace Gdiplus::DllExports;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
    bool saved = false;
    {
        // 32-bit BGRX rows from the RGB pixels.
        std::vector<DWORD> rows(pixels.pixels.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const COLORREF c = pixels.pixels[i];
            rows[i] = (static_cast<DWORD>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
        UINT count = 0, size = 0;
        Gdiplus::GpBitmap* bitmap = nullptr;
        if (GdipGetImageEncodersSize(&count, &size) == Gdiplus::Ok && size > 0 &&
            GdipCreateBitmapFromScan0(pixels.width, pixels.height, pixels.width * 4, PixelFormat32bppRGB,
                                      reinterpret_cast<BYTE*>(rows.data()), &bitmap) == Gdiplus::Ok) {
            std::vector<BYTE> buffer(size);
            auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
            if (GdipGetImageEncoders(count, size, encoders) == Gdiplus::Ok) {
                for (UINT i = 0; i < count; ++i) {
                    if (std::wstring(encoders[i].MimeType) != L"image/png") continue;
                    saved = GdipSaveImageToFile(bitmap, path.c_str(), &encoders[i].Clsid, nullptr) == Gdiplus::Ok;
                    break;
                }
            }
            GdipDisposeImage(bitmap);
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return saved;
}

// A shell folder of the prefix (My Pictures, My Videos) with a trailing backslash; empty when unknown.
std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return std::wstring();
    return std::wstring(path) + L"\\";
}

// Names of the files in a folder matching the pattern.
std::vector<std::wstring> FileNames(const std::wstring& folder, const wchar_t* pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    const HANDLE find = ::FindFirstFileW((folder + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return names;
}

// The first name of `after` that `before` does not hold; empty when there is none.
std::wstring NewName(const std::vector<std::wstring>& before, const std::vector<std::wstring>& after) {
    for (const std::wstring& name : after) {
        bool known = false;
        for (const std::wstring& old : before) known = known || _wcsicmp(old.c_str(), name.c_str()) == 0;
        if (!known) return name;
    }
    return std::wstring();
}

// Whether the file exists and no program holds it open for writing.
bool Finished(const std::wstring& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size = {};
    const bool hasData = ::GetFileSizeEx(file, &size) && size.QuadPart > 0;
    ::CloseHandle(file);
    return hasData;
}

// The trace lines the demo reads.
const char kClockAtFive[] = "RecordClockTimer m_recordLenthInSec=5";

// The application ignores the snapshot button for 300 ms after the end of its start-up; the
// demo waits a little longer.
const DWORD kStartupWindowMs = 400;
const int kLogTail = 40;

class Demo {
public:
    // corvasel.exe and its companions from this program's folder, trace log at level 3.
    Demo() : m_folder(AppFiles()) {}

    bool Start() {
        if (!m_folder.Ok()) return Fail(L"no folder for the application: " + m_folder.Error());
        m_app = std::make_unique<AppProcess>(m_folder);
        if (!m_app->Started()) return Fail(L"corvasel.exe did not start: " + m_app->Error());
        if (!m_app->WaitForMainWindow(kCorvaselCaption)) {
            for (const MessageBoxInfo& box : m_app->MessageBoxes())
                Fail(L"corvasel.exe says \"" + box.text + L"\" (" + box.caption + L")");
            return Fail(L"the main window did not come");
        }
        // The caption is set last in the start-up: its end lies before this moment.
        m_startupSeen = ::GetTickCount64();
        std::printf("corvasel.exe runs (process %lu)\n", static_cast<unsigned long>(m_app->Id()));
        return true;
    }

    bool WaitForLivePicture() {
        const auto frame = apptest::WaitForPreviewFrame(*m_app);
        if (!frame) return Fail(L"the preview shows no live picture");
        const auto later = apptest::WaitForPreviewFrame(*m_app, frame->number);
        if (!later) return Fail(L"the picture does not move");
        std::printf("live picture: camera frames %u and %u seen\n", frame->number, later->number);
        return true;
    }

    bool SaveScreenshot(const std::wstring& path) {
        // The buttons and the strip paint on their own timers: the picture waits for the
        // resolution button's bitmap and the strip: plain grey when the folders hold no picture
        // or clip, else filled by the start-up's thumbnail worker (and is taken all the same after
        // the wait).
        const bool media = !FileNames(ShellFolder(CSIDL_MYPICTURES), L"IMG*.jpg").empty() ||
                           !FileNames(ShellFolder(CSIDL_MYVIDEO), L"AVI*.avi").empty();
        WaitUntil([&] {
            if (apptest::MatchWithBitmap(m_app->CaptureClient(IDC_RESOLUTION), m_folder.ExePath(),
                                         IDB_RES_640X480) <= 0.9)
                return false;
            if (media) return m_folder.Log().Contains(kWorkerEnd) && m_app->WaitForIdle();
            const BitmapPixels strip = m_app->CaptureClient(IDC_THUMBNAIL_LIST);
            return strip.width > 0 && strip.Count(RGB(99, 99, 99)) > static_cast<int>(strip.pixels.size()) * 9 / 10;
        });
        if (!SavePng(m_app->Capture(m_app->Info(m_app->MainWindow()).rect), path))
            return Fail(L"could not save " + path);
        return true;
    }

    // One snapshot: a new IMGnnnn.jpg in My Pictures.
    bool Snapshot() {
        const std::wstring folder = ShellFolder(CSIDL_MYPICTURES);
        if (folder.empty()) return Fail(L"no My Pictures folder");
        const auto before = FileNames(folder, L"IMG*.jpg");
        const auto newPicture = [&] { return !NewName(before, FileNames(folder, L"IMG*.jpg")).empty(); };
        WaitUntil([&] { return ::GetTickCount64() >= m_startupSeen + kStartupWindowMs; }, kStartupWindowMs + 100);
        int from = 0;
        if (!ClickUntilArrived(L"snapshot", IDC_SNAP, kSnapIn, newPicture, &from)) return false;
        // The whole snapshot runs inside the click's handler: once the application is idle again,
        // a taken click has begun the still's conversion. Anything else is a refusal (a click too
        // soon, a full disk, no down scaler).
        if (!m_app->WaitForIdle()) return Fail(L"corvasel.exe does not answer after the snapshot click");
        if (!m_folder.Log().Contains(kCopyIn, from) && !newPicture()) {
            return Fail(L"the application refused the snapshot click (no \"" + Widen(kCopyIn) +
                        L"\" line after its \"" + Widen(kSnapIn) + L"\")");
        }
        std::wstring name;
        if (!WaitUntil([&] {
                name = NewName(before, FileNames(folder, L"IMG*.jpg"));
                return !name.empty() && Finished(folder + name);
            }))
            return Fail(L"the application took the snapshot click but stored no picture in " + folder);
        m_picture = folder + name;
        return true;
    }

    // The record button, about five seconds of recording, the button again: a new AVInnnn.avi in
    // My Videos, complete once the application has let it go.
    bool Record() {
        const std::wstring folder = ShellFolder(CSIDL_MYVIDEO);
        if (folder.empty()) return Fail(L"no My Videos folder");
        const auto before = FileNames(folder, L"AVI*.avi");
        const auto noChange = [] { return false; };
        const AppLog log = m_folder.Log();
        int from = 0;
        if (!ClickUntilArrived(L"record", IDC_RECORD, kRecordClick, noChange, &from)) return false;
        if (!log.WaitFor(kRecordStartsWords, kAppWaitMs, from)) return Fail(L"the recording did not start");
        // Five seconds by the application's own record clock, which starts once the recording
        // graph runs (seconds under load) and by which a stop keeps or drops the clip.
        if (!log.WaitFor(kClockAtFive, 2 * kAppWaitMs, from))
            return Fail(L"the record clock did not reach five seconds");
        if (!ClickUntilArrived(L"record (stop)", IDC_RECORD, kRecordClick, noChange, &from)) return false;
        if (!log.WaitFor(kRecordStopsWords, kAppWaitMs, from)) return Fail(L"the recording did not stop");
        std::wstring name;
        if (!WaitUntil([&] {
                name = NewName(before, FileNames(folder, L"AVI*.avi"));
                return !name.empty() && Finished(folder + name);
            }))
            return Fail(L"the recording made no clip in " + folder);
        m_clip = folder + name;
        return true;
    }

    void PrintResults(const std::wstring& screenshot) const {
        std::printf("screenshot: %s\npicture: %s\nclip: %s\n", Narrow(screenshot).c_str(), Narrow(m_picture).c_str(),
                    Narrow(m_clip).c_str());
    }

    bool Close() {
        if (!m_app->Post(WM_CLOSE) || !m_app->WaitForExit()) return Fail(L"corvasel.exe did not end on close");
        std::printf("corvasel.exe closed\n");
        return true;
    }

    // After a failed step: the tail of the trace log and what the demo sees, on stderr.
    void ReportWhatWasSeen() const {
        const std::vector<std::string> lines = m_folder.Log().Lines();
        const size_t first = lines.size() > kLogTail ? lines.size() - kLogTail : 0;
        std::fprintf(stderr, "demo: the last %zu lines of corvasel.log:\n", lines.size() - first);
        for (size_t i = first; i < lines.size(); ++i) std::fprintf(stderr, "  %s\n", lines[i].c_str());
        for (const auto& f : {std::make_pair(CSIDL_MYPICTURES, L"*"), std::make_pair(CSIDL_MYVIDEO, L"*")}) {
            const std::wstring folder = ShellFolder(f.first);
            std::wstring names;
            for (const std::wstring& name : FileNames(folder, f.second)) names += L" " + name;
            std::fprintf(stderr, "demo: files in %s:%s\n", Narrow(folder).c_str(),
                         names.empty() ? " none" : Narrow(names).c_str());
        }
        if (m_app) {
            std::fprintf(stderr, "demo: windows: %s\n", m_app->WindowReport().c_str());
            const WindowInfo snap = m_app->Info(IDC_SNAP);
            HWND front = ::GetForegroundWindow();
            std::fprintf(stderr, "demo: snapshot button %s%s; foreground window \"%s\"\n",
                         snap ? (snap.Visible() ? "visible" : "hidden") : "missing",
                         snap && !snap.Enabled() ? ", disabled" : "", Narrow(WindowText(front)).c_str());
        }
    }

    // Copies the application's trace log to `path`.
    void KeepLog(const std::wstring& path) const {
        if (!path.empty() && !CopyFileTo(m_folder.Log().Path(), path))
            std::fprintf(stderr, "demo: could not copy the trace log to %s\n", Narrow(path).c_str());
    }

private:
    // Clicks a button until the application has the click: a trace line containing `handlerLine`
    // after the click, or `changed()` true. The driver's one rule for input sent again decides
    // (AppProcess::DeliverInput): a click is repeated only when it provably never arrived, and
    // each repeat is printed. *pFrom receives the log's line count before the click that arrived.
    template <typename Changed>
    bool ClickUntilArrived(const std::wstring& what, int id, const char* handlerLine, Changed changed, int* pFrom) {
        const AppLog log = m_folder.Log();
        const std::string kind = Narrow(what) + " click";
        const int repeatsBefore = m_app->Repeats(kind);
        std::string failure;
        const bool arrived = m_app->DeliverInput(
            kind,
            [&] {
                if (m_app->Repeats(kind) > repeatsBefore)
                    std::printf("demo: the %s never reached the application (no \"%s\" line, nothing changed); "
                                "clicking again\n",
                                kind.c_str(), handlerLine);
                *pFrom = log.LineCount();
                return m_app->Click(id);
            },
            [&] { return log.Contains(handlerLine, *pFrom) || changed(); }, &failure);
        return arrived || Fail(Widen(failure));
    }

    bool Fail(const std::wstring& what) {
        std::fprintf(stderr, "demo: %s\n", Narrow(what).c_str());
        return false;
    }

    AppFolder m_folder;
    std::unique_ptr<AppProcess> m_app;
    ULONGLONG m_startupSeen = 0;
    std::wstring m_picture;
    std::wstring m_clip;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring screenshot, log;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (arg == L"--log" && i + 1 < argc) {
            log = argv[++i];
        } else {
            screenshot.clear();
            break;
        }
    }
    if (screenshot.empty()) {
        std::fprintf(stderr, "usage: corvasel_demo --screenshot PATH [--log PATH]\n");
        return 1;
    }
    Demo demo;
    const bool ok = demo.Start() && demo.WaitForLivePicture() && demo.SaveScreenshot(screenshot) && demo.Snapshot() &&
                    demo.Record() && demo.Close();
    if (ok)
        demo.PrintResults(screenshot);
    else
        demo.ReportWhatWasSeen();
    demo.KeepLog(log);
    return ok ? 0 : 1;
}
