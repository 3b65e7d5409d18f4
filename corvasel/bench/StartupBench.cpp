// Start-up benchmark: the time from process start to the first camera frame on the screen,
// corvasel.exe (as delivered: no trace ini) against StartupReference.exe, which builds the same
// preview graph the same way in a plain window. Rounds alternate between the two; the ratio is
// the median of the per-round ratios. Goal: at most 1.15.
//
// Needs what scripts/bench.sh sets up: the display, pexa.ax and the test bed's default devices.
#include <windows.h>

#include <cstdio>

#include "AppProcess.h"
#include "FileUtil.h"
#include "PreviewCheck.h"
#include "SideBySide.h"

using namespace testing_support;

namespace {

const DWORD kLimitMs = 60000;
bool g_failed = false;

// Starts the program and returns once its preview area (control 1003) shows a frame of the test
// camera; then closes it and waits for its end, outside the time measured by the caller.
struct Run {
    AppFolder& folder;
    const wchar_t* caption;
    double seconds = 0;

    void operator()() {
        const double start = Now();
        AppProcess app(folder);
        bool shown = app.Started() && app.WaitForMainWindow(caption, kLimitMs) &&
                     WaitUntil([&] { return apptest::ReadPreview(app).decoded; }, kLimitMs, 5);
        seconds = Now() - start;
        if (!shown) {
            std::printf("%ls: no camera frame on the screen\n", folder.Files().exe.c_str());
            g_failed = true;
        }
        app.Post(WM_CLOSE);
        if (!app.WaitForExit(kLimitMs)) app.Kill();
    }
};

}  // namespace

int main() {
    AppFiles appFiles;
    appFiles.source = ExeFolder() + L"..\\bin\\";
    appFiles.logLevel = AppFiles::kNoIni;
    AppFolder app(appFiles);
    AppFiles refFiles = appFiles;
    refFiles.exe = L"StartupReference.exe";
    refFiles.companions = {};
    AppFolder ref(refFiles);
    if (!app.Ok() || !ref.Ok()) {
        std::printf("could not prepare the folders: %ls%ls\n", app.Error().c_str(), ref.Error().c_str());
        return 1;
    }

    Run corvasel{app, kCorvaselCaption};
    Run reference{ref, L"Startup reference"};
    // One start of each first: the files come into the cache, the prefix's services are up.
    corvasel();
    reference();
    std::vector<double> ratios, appTimes, refTimes;
    for (int round = 0; round < 5 && !g_failed; ++round) {
        corvasel();
        reference();
        appTimes.push_back(corvasel.seconds);
        refTimes.push_back(reference.seconds);
        ratios.push_back(corvasel.seconds / reference.seconds);
    }
    if (g_failed) return 1;
    std::printf("start-up to the first camera frame on screen: corvasel %.3f s, reference %.3f s, ratio %.3f "
                "(goal <= 1.15)\n",
                Median(appTimes), Median(refTimes), Median(ratios));
    return 0;
}
