#include "AppUser.h"

#include <commctrl.h>

#include <optional>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "FileUtil.h"
#include "MainWindowControls.h"

namespace apptest {

namespace {

const char kCopyOut[] = "CSampleGrabberCB::CopyBitmap[OUT]";
const char kTick[] = "RecordClockTimer m_recordLenthInSec=";

// The application takes a snapshot click 300 ms after the last one it handled; the driver
// measures from when it saw that click's line, which is later.
const ULONGLONG kSnapWindowMs = 350;

}  // namespace

bool InputRepeatsWithinAllowance(const AppProcess& app, std::string* report) {
    bool within = true;
    for (const std::string& kind : app.InputKinds()) {
        const int delivered = app.Deliveries(kind), repeated = app.Repeats(kind);
        *report += kind + ": " + std::to_string(delivered) + " delivered, " + std::to_string(repeated) +
                   " sent again (allowed " + std::to_string(AllowedInputRepeats(delivered)) + ")\n";
        within = within && repeated <= AllowedInputRepeats(delivered);
    }
    return within;
}

AppUser::AppUser(AppProcess& app)
    : m_app(app), m_log(app.Log()),
      // The application takes the end of its start-up as the last snapshot's time: the first
      // click, too, lies 300 ms after it.
      m_lastSnapTick(::GetTickCount64()) {}

bool AppUser::Fail(const std::string& what, ULONGLONG since) {
    if (!m_failure.empty()) m_failure += "\n";
    m_failure += what;
    if (since != ~0ull) {
        m_failure += "\nthe log from the input on:\n";
        for (const std::string& line : m_log.LinesSince(since)) m_failure += line + "\n";
    } else {
        // The log's last lines say what the application was doing.
        const std::vector<std::string> lines = m_log.LinesSince(m_log.Mark() > 8192 ? m_log.Mark() - 8192 : 0);
        m_failure += "\nthe log's last lines:\n";
        for (size_t i = lines.size() > 40 ? lines.size() - 40 : 1; i < lines.size(); ++i) m_failure += lines[i] + "\n";
    }
    return false;
}

void AppUser::WaitOutSnapWindow() const {
    WaitUntil([&] { return ::GetTickCount64() >= m_lastSnapTick + kSnapWindowMs; }, 2 * kSnapWindowMs, 10);
}

bool AppUser::DeliverClick(const std::string& what, int id, const std::string& sign, ULONGLONG mark) {
    return apptest::DeliverClick(m_app, what, id, sign) ||
           Fail(what + ": not given or never arrived (the reason is printed above)", mark);
}

// ---- snapshot

bool AppUser::SnapClick(ULONGLONG mark) {
    // A click while recording writes nothing at all: nothing to wait for, nothing to learn.
    if (Recording()) return Fail("a snapshot asked for while recording");
    const WindowInfo button = m_app.Info(IDC_SNAP);
    if (!button.Visible() || !button.Enabled())
        return Fail(std::string("the snapshot button is ") + (button.Visible() ? "disabled" : "hidden"));
    if (!DeliverClick("snapshot click", IDC_SNAP, kSnapIn, mark)) return false;
    m_lastSnapTick = ::GetTickCount64();
    // The click is handled in one go on the window's thread, or waits in a box it shows.
    if (!m_app.WaitForIdle()) return Fail("the window does not answer after a snapshot click", mark);
    if (m_log.CountSince(kSnapIn, mark) != 1)
        return Fail("a snapshot click taken for lost arrived after all (two clicks, the second within 300 ms)", mark);
    return true;
}

bool AppUser::Snapshot(const std::wstring& picture) {
    WaitOutSnapWindow();
    const ULONGLONG mark = m_log.Mark();
    if (!SnapClick(mark)) return false;
    if (!m_log.ContainsSince(kCopyIn, mark))
        return Fail("the application did not take a snapshot click it had to take", mark);
    if (!m_log.WaitForSince(kCopyOut, mark)) return Fail("the picture was never stored", mark);
    if (!picture.empty() && !FileExists(picture)) return Fail(Narrow(picture) + " is not there", mark);
    return true;
}

bool AppUser::SnapshotRefused() {
    WaitOutSnapWindow();
    const ULONGLONG mark = m_log.Mark();
    if (!SnapClick(mark)) return false;
    return !m_log.ContainsSince(kCopyIn, mark) || Fail("a snapshot click took a picture", mark);
}

MessageBoxInfo AppUser::SnapshotRefusedWithBox() {
    WaitOutSnapWindow();
    const ULONGLONG mark = m_log.Mark();
    if (!SnapClick(mark)) return MessageBoxInfo();
    // A modal box answers the idle check from its own loop, so it is there by now.
    const std::vector<MessageBoxInfo> boxes = m_app.MessageBoxes();
    if (boxes.empty()) {
        Fail("a snapshot click showed no box", mark);
        return MessageBoxInfo();
    }
    if (m_log.ContainsSince(kCopyIn, mark)) Fail("a snapshot click that showed a box took a picture too", mark);
    return boxes.front();
}

// ---- recording

bool AppUser::StartRecording() {
    if (Recording()) return Fail("a recording started while recording");
    const ULONGLONG mark = m_log.Mark();
    if (!DeliverClick("record click (start)", IDC_RECORD, kRecordClick, mark)) return false;
    // Handled in one go (the recording graph is built in the click's handler), or waiting in the
    // box of a refusal.
    if (!m_app.WaitForIdle()) return Fail("the window does not answer after the record click", mark);
    if (!m_log.ContainsSince(kRecordStarts, mark)) return Fail("the record click started no recording", mark);
    m_recording = true;
    m_recordMark = mark;
    return true;
}

MessageBoxInfo AppUser::RecordingRefusedWithBox() {
    const ULONGLONG mark = m_log.Mark();
    if (Recording()) {
        Fail("a recording start asked for while recording");
        return MessageBoxInfo();
    }
    if (!DeliverClick("record click (start)", IDC_RECORD, kRecordClick, mark)) return MessageBoxInfo();
    // The refusal's box answers the idle check from its own loop, so it is there by now.
    if (!m_app.WaitForIdle()) {
        Fail("the window does not answer after the record click", mark);
        return MessageBoxInfo();
    }
    const std::vector<MessageBoxInfo> boxes = m_app.MessageBoxes();
    if (boxes.empty() || m_log.ContainsSince(kRecordStarts, mark)) {
        Fail("the record click was not refused with a box", mark);
        return MessageBoxInfo();
    }
    return boxes.front();
}

bool AppUser::StopRecording() {
    if (!Recording()) return Fail("a recording stopped that is not running");
    const ULONGLONG mark = m_log.Mark();
    if (!DeliverClick("record click (stop)", IDC_RECORD, kRecordClick, mark)) return false;
    m_recording = false;
    m_stopMark = mark;
    // A full disk's stop shows its box before its end.
    WaitUntil([&] { return m_log.ContainsSince(kRecordOut, mark) || !m_app.MessageBoxes().empty(); });
    if (!m_log.ContainsSince(kRecordStops, mark)) return Fail("the record click stopped no recording", mark);
    return true;
}

bool AppUser::Recording() const {
    if (!m_recording) return false;
    bool recording = false;
    for (const std::string& line : m_log.LinesSince(m_recordMark)) {
        if (line.find(kRecordStarts) != std::string::npos) recording = true;
        if (line.find(kRecordStops) != std::string::npos) recording = false;
    }
    return recording;
}

bool AppUser::WaitForRecordTick(int n) {
    if (m_log.WaitForSince(kTick + std::to_string(n), m_recordMark, kAppWaitMs + static_cast<DWORD>(n) * 1000))
        return true;
    return Fail("the record clock never reached " + std::to_string(n), m_recordMark);
}

bool AppUser::WaitForRecordingRestart() {
    if (!WaitUntil([&] { return m_log.CountSince(kRecordStarts, m_recordMark) >= 2; }))
        return Fail("no new recording started", m_recordMark);
    // The second start is the current recording's.
    const LONGLONG afterFirst = m_log.MarkAfter(kRecordStarts, m_recordMark);
    m_recordMark = static_cast<ULONGLONG>(m_log.MarkOf(kRecordStarts, static_cast<ULONGLONG>(afterFirst)));
    m_recording = true;
    return true;
}

int AppUser::RecordTicksAtStop() const {
    int ticks = 0;
    for (const std::string& line : m_log.LinesSince(m_recordMark)) {
        if (line.find(kRecordStopsWords) != std::string::npos) return ticks;
        const size_t at = line.find(kTick);
        if (at != std::string::npos) ticks = std::atoi(line.c_str() + at + sizeof(kTick) - 1);
    }
    return -1;
}

bool AppUser::LastClipRefused() const {
    return m_log.ContainsSince(kClipRefused, m_stopMark);
}

bool AppUser::RecordCycle(bool keep, bool* pKept) {
    if (!StartRecording()) return false;
    if (!m_log.WaitForSince(kCaptureGraphOut, m_recordMark))
        return Fail("the recording graph was never built", m_recordMark);
    // A clip of 4 record-clock seconds or more is kept: stop after the fifth, which the clock logs.
    if (keep && !WaitForRecordTick(5)) return false;
    if (!StopRecording()) return false;
    if (!m_log.WaitForSince(kRecordOut, m_stopMark)) return Fail("the recording did not stop", m_stopMark);
    *pKept = !LastClipRefused();
    return m_app.WaitForIdle() || Fail("the window does not answer after the recording");
}

// ---- other steps

bool AppUser::ChooseResolution(int row, SIZE size) {
    const HWND list = m_app.Control(IDC_RESOLUTION_SEL);
    const ULONGLONG mark = m_log.Mark();
    std::string failure;
    if (!m_app.Info(list).Visible() &&
        !DeliverClick("resolution button click", IDC_RESOLUTION, kResolutionClick, mark))
        return false;
    if (!WaitUntil([&] { return m_app.Info(list).Visible(); })) return Fail("the resolution button opened no list", mark);
    // The row's middle, from the list's own row height and first visible row.
    const int top = static_cast<int>(m_app.Send(list, LB_GETTOPINDEX, 0, 0).value_or(0));
    const int rowHeight = static_cast<int>(m_app.Send(list, LB_GETITEMHEIGHT, 0, 0).value_or(20));
    const POINT point = {m_app.Info(list).ClientWidth() / 2, (row - top) * rowHeight + rowHeight / 2};
    // The choice closes the list: an open list after the click means the click never came.
    if (!m_app.DeliverInput(
            "resolution entry click", [&] { return m_app.ClickAt(list, point); },
            [&] { return !m_app.Info(list).Visible(); }, &failure))
        return Fail(failure, mark);
    if (!m_log.WaitForSince(kStillGraphIn, mark)) return Fail("the choice rebuilt no preview", mark);
    if (size.cx > 0) {
        const std::string text = std::to_string(size.cx) + " x " + std::to_string(size.cy);
        if (!m_log.WaitForSince("CCorvaselDlg::GetDownScaler Resolution: " + text, mark))
            return Fail("no preview of " + text, mark);
        if (!m_log.WaitForSince(kStillGraphOut, mark)) return Fail("the preview's rebuild did not end", mark);
    }
    return m_app.WaitForIdle() || Fail("the window does not answer after the resolution choice", mark);
}

bool AppUser::ToggleEnlarged(int expectedWidth) {
    const HWND preview = m_app.Control(IDC_PREVIEW);
    const ULONGLONG mark = m_log.Mark();
    const int before = m_app.Info(m_app.MainWindow()).Width();
    std::string failure;
    if (m_app.Info(preview).Width() == 640) {
        // A real double click where the 1280x800 video leaves the preview free (its top band).
        if (!m_app.DeliverInput(
                "double click on the preview", [&] { return m_app.ClickAt(preview, POINT{320, 20}, MouseButton::Left, 2); },
                [&] { return m_app.Info(m_app.MainWindow()).Width() != before; }, &failure))
            return Fail(failure, mark);
    } else if (!m_app.Post(WM_COMMAND, MAKEWPARAM(IDC_PREVIEW, STN_DBLCLK), reinterpret_cast<LPARAM>(preview))) {
        return Fail("the preview's double-click notification was not posted");
    }
    if (!WaitUntil([&] { return m_app.Info(m_app.MainWindow()).Width() == expectedWidth; }))
        return Fail("the window is not " + std::to_string(expectedWidth) + " wide after a double click", mark);
    return m_app.WaitForIdle() || Fail("the window does not answer after the toggle", mark);
}

bool AppUser::DisplayChange() {
    const HDC screen = ::GetDC(nullptr);
    const int bits = ::GetDeviceCaps(screen, BITSPIXEL);
    ::ReleaseDC(nullptr, screen);
    const LPARAM size = MAKELPARAM(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    const ULONGLONG mark = m_log.Mark();
    if (!m_app.Post(WM_DISPLAYCHANGE, static_cast<WPARAM>(bits), size)) return Fail("WM_DISPLAYCHANGE not posted");
    if (!m_log.WaitForSince("=InitStillGraph();   nTimeout=", mark)) return Fail("no preview after a display change", mark);
    return true;
}

int AppUser::StripItems() const {
    return static_cast<int>(m_app.Send(m_app.Control(IDC_THUMBNAIL_LIST), LVM_GETITEMCOUNT, 0, 0).value_or(-1));
}

int AppUser::StripSelected() const {
    return static_cast<int>(m_app.Send(m_app.Control(IDC_THUMBNAIL_LIST), LVM_GETSELECTEDCOUNT, 0, 0).value_or(-1));
}

bool AppUser::StripSettled() const {
    // A refresh asked for while the worker draws is put off ("g_bUpdating=1") and made by the
    // retry timer once the worker has ended; that refresh starts a fill that empties the strip and
    // its selection. Settled: no put-off refresh waits for the timer and no fill started is still
    // running. The log's tail suffices: the timer asks again every 500 ms while a fill runs.
    const ULONGLONG end = m_log.Mark();
    bool pending = false, filling = false;
    for (const std::string& line : m_log.LinesSince(end > 65536 ? end - 65536 : 0)) {
        if (line.find("CCorvaselDlg::OnBnClickedDirectory[IN] g_bUpdating=1") != std::string::npos) pending = true;
        else if (line.find("==>ThumbRetryTimer") != std::string::npos) pending = false;
        else if (line.find("CCorvaselDlg::StartThumbnailWorker[IN]") != std::string::npos) filling = true;
        else if (line.find(kWorkerEnd) != std::string::npos) filling = false;
    }
    return !pending && !filling;
}

bool AppUser::WaitForStrip(int count, DWORD timeoutMs) {
    // The worker inserts the items one by one and may still draw the last one when the count
    // holds, and a refresh put off meanwhile empties and fills the strip once more: wait for
    // both to be over.
    if (WaitUntil([&] { return StripSettled() && StripItems() == count; }, timeoutMs, 50)) return true;
    if (!StripSettled()) return Fail("the strip never settled (a fill still runs or a refresh put off never ran)");
    return Fail("the strip lists " + std::to_string(StripItems()) + " items, not " + std::to_string(count));
}

bool AppUser::SelectAll(int expected) {
    // A fill that starts after Ctrl+A would empty the selection again.
    if (!WaitUntil([&] { return StripSettled(); }, 4 * kAppWaitMs, 50))
        return Fail("the strip never settled (a fill still runs or a refresh put off never ran)");
    const int before = StripSelected();
    std::string failure;
    // Ctrl+A writes no line: the selection is its only sign.
    if (!m_app.DeliverInput(
            "Ctrl+A", [&] { return m_app.PressKeys({VK_CONTROL, 'A'}); },
            [&] {
                const int now = StripSelected();
                return now != before || now == expected;
            },
            &failure))
        return Fail(failure);
    if (expected >= 0 && !WaitUntil([&] { return StripSelected() == expected; }, 5000))
        return Fail("Ctrl+A selected " + std::to_string(StripSelected()) + " items, not " + std::to_string(expected));
    return StripSelected() > 0 || Fail("Ctrl+A selected nothing");
}

MessageBoxInfo AppUser::DeleteSelected(int answer) {
    const ULONGLONG mark = m_log.Mark();
    const MessageBoxInfo box = DeleteQuestion();
    if (box && !m_app.PressButton(box, answer)) Fail("the delete question was not answered", mark);
    return box;
}

MessageBoxInfo AppUser::DeleteQuestion() {
    const int selected = StripSelected();
    const ULONGLONG mark = m_log.Mark();
    if (!m_app.PressKeys({VK_DELETE})) {
        Fail("Delete could not be pressed");
        return MessageBoxInfo();
    }
    const MessageBoxInfo box = m_app.WaitForMessageBox();
    if (!box) {
        Fail("Delete with " + std::to_string(selected) + " selected asked no question", mark);
        return MessageBoxInfo();
    }
    return box;
}

}  // namespace apptest
