// AppUser: the user's steps on the running capture application, each given once and waited for
// until its effect shows: a snapshot, a recording started and stopped (with its record clock),
// a resolution chosen, the enlarged preview toggled, a display change, everything selected,
// the selection deleted.
//
// Input is sent again only when it never arrived (AppProcess::DeliverInput: no entry line and no
// state change while the window answers); every such repeat is counted by the AppProcess and
// printed with the test's result. What arrived is judged, never sent again: a snapshot click the
// application refused where it had to take it, a record click that started nothing, a Delete
// with a selection that asked no question fail the step, and Failure() holds the log lines that
// show it.
//
// Signs of arrival (the application's trace log at level 3 and its window state):
// - snapshot click: "CCorvaselDlg::OnSnap [IN]" (none while recording, so a snapshot while
//   recording is never asked of it); taken: "CSampleGrabberCB::CopyBitmap[IN]" follows. A click
//   within 300 ms of the last one the application handled is ignored by design: the driver waits
//   that out first (from its own last click, or from SnapClicked()).
// - record click: "CCorvaselDlg::OnBnClickedRecord m_nCapState==" (none while enlarged).
// - resolution button: "CCorvaselDlg::OnBnClickedResolution[IN]"; an entry: the list closes.
// - Ctrl+A: the strip's selection changes.
//
// Threads: one test thread.
#pragma once
#include <windows.h>

#include <string>

#include "AppProcess.h"

namespace apptest {

using namespace testing_support;

// How many of `deliveries` inputs of one kind a run may have had to send again (lost on the way):
// one, and one more per hundred. More means a fault of ours that loses that input
// (docs/application-tests.md has the measurement).
inline int AllowedInputRepeats(int deliveries) {
    return 1 + deliveries / 100;
}
// Whether every kind of input the process was given stayed within that allowance; *report
// lists the kinds.
bool InputRepeatsWithinAllowance(const AppProcess& app, std::string* report);

class AppUser {
public:
    explicit AppUser(AppProcess& app);
    AppUser(const AppUser&) = delete;
    AppUser& operator=(const AppUser&) = delete;

    // ---- snapshot
    // One snapshot the application must take: waits out the 300 ms window, clicks, and waits
    // until the picture is stored (CopyBitmap[OUT]); when `picture` is given, that file must be
    // there then. A click the application handled without taking a picture fails.
    bool Snapshot(const std::wstring& picture = std::wstring());
    // A snapshot click the application must answer with a message box (a full disk): the box.
    MessageBoxInfo SnapshotRefusedWithBox();
    // A snapshot click the application must handle without taking a picture (no graph to take
    // it from): true when the click arrived, was handled and took none.
    bool SnapshotRefused();
    // The test clicked the snapshot button by other means just now: the next Snapshot waits out
    // the 300 ms window from here.
    void SnapClicked() { m_lastSnapTick = ::GetTickCount64(); }
    // Waits until a click would lie outside the 300 ms window of the last one.
    void WaitOutSnapWindow() const;

    // ---- recording
    // Clicks the record button to start; true once "Record Starts" came and the click's handler
    // has finished (the recording graph is built). A start the application refuses (its box
    // shows) gives false; Failure() says so.
    bool StartRecording();
    // A record click the application must refuse with its box (a full disk): the box.
    MessageBoxInfo RecordingRefusedWithBox();
    // Clicks the record button to stop; waits for the end of the stop (or the box a full disk
    // shows before it); true when "Record Stops" came.
    bool StopRecording();
    // Whether the application records now, as the log tells since the driver's last start (the
    // application also stops by itself: a full disk, a display change that starts anew).
    bool Recording() const;
    // Waits for tick n of the record clock of the current (or last) recording.
    bool WaitForRecordTick(int n);
    // Follows a recording the application started by itself after the current one (a display
    // change): waits for its start, which becomes the current one.
    bool WaitForRecordingRestart();
    // The record clock's ticks when the last recording stopped; -1 when unknown.
    int RecordTicksAtStop() const;
    // Whether the last stop removed its clip as too short (the application traces the refusal).
    bool LastClipRefused() const;
    // Where the current (or last) recording's lines begin in the log (an AppLog mark).
    ULONGLONG RecordingMark() const { return m_recordMark; }
    // A record cycle of the endurance runs: start, wait for the fifth tick (keep) or not, stop;
    // *pKept: whether the application kept the clip.
    bool RecordCycle(bool keep, bool* pKept);

    // ---- other steps
    // Opens the resolution drop-down and chooses its row (0 the top one); waits for the preview
    // graph's rebuild (InitStillGraph) and the window's idle. With `size`, the rebuilt preview
    // must be of that size and complete.
    bool ChooseResolution(int row, SIZE size = SIZE{0, 0});
    // Double click on the preview (its notification where the enlarged video fills it, since
    // Wine's video window takes no double clicks); waits for the window's new width.
    bool ToggleEnlarged(int expectedWidth);
    // WM_DISPLAYCHANGE as Windows sends it; waits for the rebuilt preview.
    bool DisplayChange();
    // Ctrl+A once the strip is settled; waits until `expected` items are selected (any selection
    // when -1).
    bool SelectAll(int expected = -1);
    // Delete with a selection: the question must come and is returned unanswered. Delete is
    // pressed once: a missing question fails (an empty box, Failure() says why).
    MessageBoxInfo DeleteQuestion();
    // The same, the question answered with `answer` (IDOK or IDCANCEL).
    MessageBoxInfo DeleteSelected(int answer);
    // Items the strip lists and how many are selected; -1 when the window did not answer.
    int StripItems() const;
    int StripSelected() const;
    // Waits until the strip lists `count` items and is settled (StripSettled).
    bool WaitForStrip(int count, DWORD timeoutMs = 4 * kAppWaitMs);
    // No fill of the strip runs and no refresh put off while one ran waits for its timer, as
    // the log tells: a selection made now is not emptied by a fill.
    bool StripSettled() const;

    AppProcess& App() { return m_app; }
    const std::string& Failure() const { return m_failure; }

private:
    bool Fail(const std::string& what, ULONGLONG since);
    bool Fail(const std::string& what) { return Fail(what, ~0ull); }
    bool DeliverClick(const std::string& what, int id, const std::string& sign, ULONGLONG mark);
    // The snapshot click given and arrived; false with the failure set.
    bool SnapClick(ULONGLONG mark);

    AppProcess& m_app;
    AppLog m_log;
    ULONGLONG m_lastSnapTick;
    bool m_recording = false;
    ULONGLONG m_recordMark = 0;
    ULONGLONG m_stopMark = 0;
    std::string m_failure;
};

}  // namespace apptest
