// Benchmark of the application's pictures and clips (x86_64, under Wine, against the test bed's
// default devices, which scripts/bench.sh installs). Prints:
//   1. a snapshot, from the click to the closed IMGnnnn.jpg, against its floor: GDI+ loading the
//      same kind of BMP (the camera's 640x480 frame as the down scaler writes it) and encoding it
//      as JPEG in one process. Goal: ratio <= 1.3.
//   2. a 30-second recording at 640x480 with sound: the frames in the clip against the frames the
//      camera sent from the first recorded to the last (its frames are numbered). Goal: 1.00.
#include <windows.h>
#include <gdiplus.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FramePattern.h"
#include "MainWindowControls.h"
#include "MediaTestSupport.h"
#include "SideBySide.h"
#include "StillJpeg.h"
#include "TempDir.h"
#include "win/ComInit.h"

using namespace apptest;
using testing_support::Median;
using testing_support::Now;

namespace {

// The still as the down scaler writes it: 54 header bytes, then bottom-up rows of B, G, R.
bool WriteStillBmp(const std::wstring& path, int width, int height) {
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<BYTE> topDown(stride * height);
    testbed::FramePattern::RenderBgr24(1234, width, height, topDown.data(), stride);
    BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(54 + topDown.size()), 0, 0, 54};
    BITMAPINFOHEADER info = {40, width, height, 1, 24, BI_RGB, static_cast<DWORD>(topDown.size()), 0, 0, 0, 0};
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    for (int y = height - 1; y >= 0; --y) bytes.append(reinterpret_cast<const char*>(&topDown[y * stride]), stride);
    return WriteFileBytes(path, bytes);
}

bool FindJpegEncoder(CLSID* pClsid) {
    UINT count = 0, size = 0;
    if (Gdiplus::DllExports::GdipGetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
    std::vector<BYTE> block(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    if (Gdiplus::DllExports::GdipGetImageEncoders(count, size, encoders) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i)
        if (std::wstring(encoders[i].MimeType) == L"image/jpeg") {
            *pClsid = encoders[i].Clsid;
            return true;
        }
    return false;
}

// The floor: load the BMP, encode it as JPEG into a file, close both.
bool EncodeOnce(const std::wstring& bmp, const std::wstring& jpeg, const CLSID& encoder) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromFile(bmp.c_str(), &bitmap) != Gdiplus::Ok) return false;
    const bool ok = Gdiplus::DllExports::GdipSaveImageToFile(bitmap, jpeg.c_str(), &encoder, nullptr) == Gdiplus::Ok;
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
    return ok;
}

bool PostSnapClick(const AppProcess& app) {
    return app.Post(WM_COMMAND, MAKEWPARAM(IDC_SNAP, BN_CLICKED), reinterpret_cast<LPARAM>(app.Control(IDC_SNAP)));
}

bool SendRecordClick(const AppProcess& app) {
    return app.Send(WM_COMMAND, MAKEWPARAM(IDC_RECORD, BN_CLICKED), reinterpret_cast<LPARAM>(app.Control(IDC_RECORD)),
                    60000)
        .has_value();
}

bool BenchSnapshot(AppProcess& app, const MediaFolders& media) {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    CLSID encoder;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok || !FindJpegEncoder(&encoder)) {
        std::printf("snapshot: GDI+ or its JPEG encoder is missing\n");
        return false;
    }
    TempDir dir(L"bench");
    const std::wstring bmp = dir.File(L"still.bmp"), jpeg = dir.File(L"still.jpg");
    bool ok = WriteStillBmp(bmp, 640, 480) && EncodeOnce(bmp, jpeg, encoder);

    const int rounds = 15;
    std::vector<double> appTimes, floorTimes, ratios, stepRatios;
    for (int n = 0; ok && n < rounds; ++n) {
        // Clicks less than 300 ms apart count once.
        ::Sleep(400);
        WCHAR name[32];
        _snwprintf(name, 32, L"IMG%04d.jpg", n);
        const std::wstring picture = media.Picture(name);
        const double t0 = Now();
        ok = PostSnapClick(app) && WaitUntil([&] { return FileExists(picture); }, 10000, 1);
        const double tApp = Now() - t0;
        ok = ok && app.WaitForIdle();
        const double t1 = Now();
        ok = ok && EncodeOnce(bmp, jpeg, encoder);
        const double tFloor = Now() - t1;
        // The application's own JPEG step (StoreBmpAsJpeg) on the same BMP in this process: how
        // much of the ratio is the step itself rather than the filter's BMP and the click.
        int number = 0;
        const double t2 = Now();
        const std::wstring folder = dir.Path() + L"\\";
        ok = ok && StoreBmpAsJpeg(bmp.c_str(), folder.c_str(), &encoder, &number) == StillJpegResult::Stored;
        const double tStep = Now() - t2;
        ::DeleteFileW(dir.File(L"IMG0000.jpg").c_str());
        stepRatios.push_back(tStep / tFloor);
        // The application's strip refresh and thumbnail worker run now, outside both timings.
        ::DeleteFileW(picture.c_str());
        appTimes.push_back(tApp);
        floorTimes.push_back(tFloor);
        ratios.push_back(tApp / tFloor);
    }
    Gdiplus::GdiplusShutdown(token);
    if (!ok) {
        std::printf("snapshot: a picture was not stored\n");
        return false;
    }
    std::printf("snapshot, click to closed JPEG vs GDI+ loading the BMP and encoding it, 640x480: ratio %.2f "
                "(goal <= 1.3)  [%.1f ms vs %.1f ms]\n",
                Median(ratios), Median(appTimes) * 1e3, Median(floorTimes) * 1e3);
    std::printf("  of which the application's JPEG step alone (same BMP, this process) vs the same floor: ratio %.2f\n",
                Median(stepRatios));
    return true;
}

bool BenchRecording(AppProcess& app, const MediaFolders& media) {
    if (!SendRecordClick(app)) return false;
    // Three seconds of warm-up, then 30 seconds into the file.
    ::Sleep(33000);
    if (!SendRecordClick(app)) return false;
    const ClipReport clip = ReadClip(media.Video(L"AVI0000.avi"), false);
    if (FAILED(clip.readHr) || !clip.FramesAreCameraFrames()) {
        std::printf("recording: no clip of camera frames (%s)\n", Describe(clip).c_str());
        return false;
    }
    std::printf("recording, 30 s at 640x480 with sound: %zu frames in the clip of %u the camera sent "
                "(frames %u to %u): ratio %.3f (goal 1.00)  [%.1f s of video, %.1f s of sound]\n",
                clip.frames.size(), clip.CameraFramesSpanned(), clip.frames.front(), clip.frames.back(),
                static_cast<double>(clip.frames.size()) / clip.CameraFramesSpanned(), clip.videoSeconds,
                clip.audioSeconds);
    return true;
}

}  // namespace

int main() {
    win::ComInit com;
    MediaFolders media;
    AppFiles files;
    files.source = ExeFolder() + L"..\\bin\\";
    files.logLevel = AppFiles::kNoIni;   // as shipped: no trace log
    AppFolder folder(files);
    if (!folder.Ok()) {
        std::printf("%s\n", Narrow(folder.Error()).c_str());
        return 1;
    }
    auto app = StartApp(folder);
    if (!app->MainWindow() || !WaitForLivePreview(*app)) {
        std::printf("the application did not start with a live preview\n");
        return 1;
    }
    bool ok = BenchSnapshot(*app, media);
    ok = BenchRecording(*app, media) && ok;
    app->Post(WM_CLOSE);
    app->WaitForExit();
    return ok ? 0 : 1;
}
