// The demo behind scripts/run.sh on a screen nobody looks at (Xvfb): starts corvasel.exe through
// the application-test driver, waits until the preview shows the test camera's live picture,
// saves a PNG screenshot of the window, takes one snapshot and records a clip of about five
// seconds with the application's own buttons, prints the paths of the picture and the clip, and
// closes the application. Each step is a method of Demo.
//
//   corvasel_demo.exe --screenshot PATH
//
// The picture's and the clip's paths are printed as "picture: PATH" and "clip: PATH" (Windows
// paths in the prefix). Exit code 0 when every step worked; otherwise a message on stderr and 1.
#include <windows.h>

#include <gdiplus.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AppProcess.h"
#include "FileUtil.h"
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
        // resolution button's bitmap and the grey strip (and is taken all the same after the wait).
        WaitUntil([&] {
            const BitmapPixels strip = m_app->CaptureClient(IDC_THUMBNAIL_STRIP);
            return apptest::MatchWithBitmap(m_app->CaptureClient(IDC_RESOLUTION_BUTTON), m_folder.ExePath(),
                                            IDB_RESOLUTION_640X480) > 0.9 &&
                   strip.width > 0 && strip.Count(RGB(99, 99, 99)) > static_cast<int>(strip.pixels.size()) * 9 / 10;
        });
        if (!SavePng(m_app->Capture(m_app->Info(m_app->MainWindow()).rect), path))
            return Fail(L"could not save " + path);
        return true;
    }

    // One click on the snapshot button: a new IMGnnnn.jpg in My Pictures.
    bool Snapshot() {
        const std::wstring folder = ShellFolder(CSIDL_MYPICTURES);
        if (folder.empty()) return Fail(L"no My Pictures folder");
        const auto before = FileNames(folder, L"IMG*.jpg");
        if (!m_app->Click(IDC_SNAP_BUTTON)) return Fail(L"could not click the snapshot button");
        std::wstring name;
        if (!WaitUntil([&] {
                name = NewName(before, FileNames(folder, L"IMG*.jpg"));
                return !name.empty() && Finished(folder + name);
            }))
            return Fail(L"the snapshot made no picture in " + folder);
        m_picture = folder + name;
        return true;
    }

    // The record button, about five seconds of recording, the button again: a new AVInnnn.avi in
    // My Videos, complete once the application has let it go.
    bool Record() {
        const std::wstring folder = ShellFolder(CSIDL_MYVIDEO);
        if (folder.empty()) return Fail(L"no My Videos folder");
        const auto before = FileNames(folder, L"AVI*.avi");
        const AppLog log = m_folder.Log();
        int from = log.LineCount();
        if (!m_app->Click(IDC_RECORD_BUTTON)) return Fail(L"could not click the record button");
        if (!log.WaitFor("Record Starts", kAppWaitMs, from)) return Fail(L"the recording did not start");
        // The first seconds of a recording are dropped while the camera settles; the preview
        // shows again when the clip really starts. Then five seconds of clip: the length is the
        // point here, not a condition to wait for.
        if (!WaitUntil([&] { return m_app->Info(IDC_PREVIEW_AREA).Visible(); }))
            return Fail(L"the preview did not come back during the recording");
        ::Sleep(5000);
        from = log.LineCount();
        if (!m_app->Click(IDC_RECORD_BUTTON)) return Fail(L"could not click the record button again");
        if (!log.WaitFor("Record Stops", kAppWaitMs, from)) return Fail(L"the recording did not stop");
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

private:
    bool Fail(const std::wstring& what) {
        std::fprintf(stderr, "demo: %s\n", Narrow(what).c_str());
        return false;
    }

    static const int IDC_SNAP_BUTTON = 1002;
    static const int IDC_RECORD_BUTTON = 1023;
    static const int IDC_PREVIEW_AREA = 1003;
    static const int IDC_THUMBNAIL_STRIP = 1014;
    static const int IDC_RESOLUTION_BUTTON = 1028;
    static const int IDB_RESOLUTION_640X480 = 166;

    AppFolder m_folder;
    std::unique_ptr<AppProcess> m_app;
    std::wstring m_picture;
    std::wstring m_clip;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring screenshot;
    for (int i = 1; i < argc; ++i) {
        if (std::wstring(argv[i]) == L"--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: corvasel_demo --screenshot PATH\n");
            return 1;
        }
    }
    if (screenshot.empty()) {
        std::fprintf(stderr, "usage: corvasel_demo --screenshot PATH\n");
        return 1;
    }
    Demo demo;
    const bool ok = demo.Start() && demo.WaitForLivePicture() && demo.SaveScreenshot(screenshot) && demo.Snapshot() &&
                    demo.Record() && demo.Close();
    if (ok) demo.PrintResults(screenshot);
    return ok ? 0 : 1;
}
