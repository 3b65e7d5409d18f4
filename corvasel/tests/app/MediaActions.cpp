#include "MediaActions.h"

#include "TestMedia.h"

namespace apptest {

namespace {

const int kSnap = 1002;
const int kRecord = 1023;
const int kPreview = 1003;

}  // namespace

bool SnapshotStored(AppProcess& app) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int from = app.Log().LineCount();
        if (!app.Click(kSnap) || !app.Log().WaitFor("CCorvaselDlg::OnSnap [IN]", kAppWaitMs, from) || !app.WaitForIdle())
            return false;
        if (app.Log().Contains("CCorvaselDlg::OnSnap [OUT]", from))
            return app.Log().Contains("CSampleGrabberCB::CopyBitmap[OUT]", from);
    }
    return false;
}

bool RecordingStarted(AppProcess& app) {
    const int from = app.Log().LineCount();
    return app.Click(kRecord) && app.Log().WaitFor("CCorvaselDlg::InitCaptureGraph[OUT]", kAppWaitMs, from) &&
           WaitForLivePreview(app);
}

bool RecordingStopped(AppProcess& app) {
    const int from = app.Log().LineCount();
    return app.Click(kRecord) && app.Log().WaitFor("CCorvaselDlg::OnBnClickedRecord[OUT]", kAppWaitMs, from) &&
           WaitForLivePreview(app);
}

bool WaitForFill(AppProcess& app, int from) {
    return app.Log().WaitFor("CCorvaselDlg::ThreadDrawThumbnails[O", kAppWaitMs, from) && app.WaitForIdle();
}

bool WaitForLivePreview(AppProcess& app, DWORD timeoutMs) {
    return WaitUntil(
        [&] {
            uint32_t number = 0;
            return testmedia::PictureFrameNumber(app.CaptureClient(kPreview), &number);
        },
        timeoutMs, 50);
}

std::vector<std::string> LinesBetween(const AppLog& log, const std::string& after, const std::string& until, int from) {
    const std::vector<std::string> lines = log.Lines();
    std::vector<std::string> out;
    const int first = FindLine(lines, after, from);
    if (first < 0) return out;
    for (size_t i = static_cast<size_t>(first); i < lines.size(); ++i) {
        if (i > static_cast<size_t>(first) && lines[i].find(until) != std::string::npos) break;
        out.push_back(lines[i]);
    }
    return out;
}

int FindLine(const std::vector<std::string>& lines, const std::string& needle, int from) {
    for (size_t i = static_cast<size_t>(from < 0 ? 0 : from); i < lines.size(); ++i)
        if (lines[i].find(needle) != std::string::npos) return static_cast<int>(i);
    return -1;
}

int CountLines(const std::vector<std::string>& lines, const std::string& needle, int from, int to) {
    int n = 0;
    const size_t end = to < 0 ? lines.size() : static_cast<size_t>(to);
    for (size_t i = static_cast<size_t>(from < 0 ? 0 : from); i < end && i < lines.size(); ++i)
        if (lines[i].find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace apptest
