// The demo behind scripts/run.sh on a screen nobody looks at (Xvfb): starts corvasel.exe through
// the application-test driver, waits until the preview shows the test camera's live picture,
// saves a PNG screenshot of the window, and closes the application. Each step is a method of
// Demo, so a walk through more of the application adds steps.
//
//   corvasel_demo.exe --screenshot PATH
//
// Exit code 0 when every step worked; otherwise a message on stderr and 1.
#include <windows.h>

#include <gdiplus.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AppProcess.h"
#include "FileUtil.h"
#include "PreviewCheck.h"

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
        if (!SavePng(m_app->Capture(m_app->Info(m_app->MainWindow()).rect), path))
            return Fail(L"could not save " + path);
        return true;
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

    AppFolder m_folder;
    std::unique_ptr<AppProcess> m_app;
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
    const bool ok = demo.Start() && demo.WaitForLivePicture() && demo.SaveScreenshot(screenshot) && demo.Close();
    return ok ? 0 : 1;
}
