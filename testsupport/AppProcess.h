// AppProcess: one running instance of a program under test (the capture application, or a test
// program like it), started from an AppFolder, driven the way a user drives it and watched the
// way a user watches it:
// - its main window, controls and message boxes (geometry, styles, texts);
// - real mouse and keyboard input (SendInput) at a control's position after bringing its window
//   forward; BM_CLICK (BmClick) only where input cannot reach;
// - window messages sent or posted to it (WM_CLOSE, WM_QUERYENDSESSION, WM_POWERBROADCAST...);
// - the screen's pixels, its trace log, its end and exit code.
// Optionally it runs on a Wine virtual desktop of a given size (AppStart::screen).
//
// The process, and everything it starts, is in a job that kills them when it is closed: the
// destructor kills whatever still runs (also when a test fails half-way), and so does the end of
// the test process. The AppFolder must outlive the AppProcess.
//
// Threads: one test thread.
#pragma once
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <win/UniqueHandle.h>

#include "AppFolder.h"
#include "AppLog.h"
#include "MessageBoxFinder.h"
#include "TestDesktop.h"
#include "Wait.h"
#include "WindowInfo.h"

namespace testing_support {

class VirtualDesktop;

// The capture application's main window caption once its start-up has finished.
const wchar_t kCorvaselCaption[] = L"Orvo Glimmora webcam";
// Exit code of a process the driver killed.
const DWORD kKilledExitCode = 0xDEAD;

struct AppStart {
    std::wstring arguments;   // after the quoted program path
    SIZE screen = {0, 0};     // not 0: run on a new Wine virtual desktop of this size
    bool suspended = false;   // created suspended; Resume() lets it run
};

class AppProcess {
public:
    explicit AppProcess(const AppFolder& folder, const AppStart& start = AppStart());
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // Starts `count` instances from one folder at the same moment: all are created suspended,
    // then all resumed.
    static std::vector<std::unique_ptr<AppProcess>> StartTogether(const AppFolder& folder, int count,
                                                                  const AppStart& start = AppStart());

    bool Started() const { return m_error.empty(); }
    const std::wstring& Error() const { return m_error; }
    DWORD Id() const { return m_pid; }
    HANDLE Handle() const { return m_process.Get(); }
    void Resume();
    const TestDesktop& Desktop() const { return m_desktop; }
    AppLog Log() const { return m_log; }

    // ---- life
    bool Running() const;
    bool WaitForExit(DWORD timeoutMs = kAppWaitMs) const;
    // STILL_ACTIVE while it runs; kKilledExitCode after Kill.
    DWORD ExitCode() const;
    // Kills the process and what it started, and waits for its end.
    void Kill();

    // ---- windows
    std::vector<HWND> TopLevelWindows() const;
    // Waits for a visible top-level window of the process that is not a message box, with this
    // caption (any caption when empty); it becomes MainWindow(). Null when none came in time or
    // the process ended.
    HWND WaitForMainWindow(const std::wstring& caption, DWORD timeoutMs = kAppWaitMs);
    HWND MainWindow() const { return m_main; }
    // For a failure message: the process's state and the windows of its desktop (and of the
    // test's own desktop when it runs on another one).
    std::string WindowReport() const;
    HWND Control(int id) const { return ::GetDlgItem(m_main, id); }
    WindowInfo Info(int id) const { return ReadWindow(Control(id)); }
    WindowInfo Info(HWND window) const { return ReadWindow(window); }
    // Waits until the main window's thread is back in its message loop and has finished what it
    // was doing when the call came (WM_NULL round trips). Messages posted and input sent just
    // before may still be queued: wait for their effect (a log line, a window state) instead.
    bool WaitForIdle(DWORD timeoutMs = kAppWaitMs) const { return WaitForIdle(m_main, timeoutMs); }
    bool WaitForIdle(HWND window, DWORD timeoutMs = kAppWaitMs) const;

    // ---- mouse: real input at the window's position after bringing its top-level window forward.
    // False (and nothing sent) when something else covers the point, e.g. another window.
    bool Click(int id) { return Click(Control(id)); }
    bool Click(HWND window);   // centre of its client area
    // Keys in `held` (VK_SHIFT for a Shift+click) are held around the clicks, given with them as
    // one input: a key pressed on its own before the click can be let go by Wine in between.
    bool ClickAt(HWND window, POINT client, MouseButton button = MouseButton::Left, int clicks = 1,
                 const std::vector<WORD>& held = {});
    bool DoubleClick(int id);
    bool RightClick(int id);
    bool MoveMouseTo(HWND window, POINT client);
    // BM_CLICK posted to a button: only for buttons that input cannot reach.
    bool BmClick(int id) const;

    // ---- input that must reach the program (the one place where input is ever sent again).
    // send() gives the input once (false: it could not be given, e.g. the point is covered);
    // arrived() tells whether the program got it: its entry trace line, or a change of the state
    // that input makes. Input that arrived is never sent again, whatever the program made of it:
    // judging that is the caller's part. Input shows as never arrived only when no sign came
    // within kArrivalMs, then the window answered (WaitForIdle: its thread is back in its message
    // loop, which takes queued input next) and still no sign came within a further second; only
    // then it is sent again, at most kMaxRepeats times for one input. Every repeat is counted
    // (Repeats, RepeatNotes) and reported when the object goes. False with *failure set when the
    // input could not be given, the window stopped answering, or it never arrived.
    static const DWORD kArrivalMs = 10000;
    static const int kMaxRepeats = 2;
    // `window`: the one whose thread takes the input, when not the main window (a message box).
    bool DeliverInput(const std::string& what, const std::function<bool()>& send, const std::function<bool()>& arrived,
                      std::string* failure, DWORD arrivalMs = kArrivalMs, HWND window = nullptr);
    // For input given again by a caller that showed otherwise that it never arrived (a key of a
    // chord that the state shows missing): counted like DeliverInput's repeats.
    void NoteRepeat(const std::string& what) { m_repeatNotes.push_back(what); }
    // Inputs given through DeliverInput, and how many of them were sent again (lost on the way).
    int Deliveries() const { return m_deliveries; }
    int Repeats() const { return static_cast<int>(m_repeatNotes.size()); }
    const std::vector<std::string>& RepeatNotes() const { return m_repeatNotes; }
    // The same for one kind of input (DeliverInput's `what`).
    int Deliveries(const std::string& what) const;
    int Repeats(const std::string& what) const;
    // The kinds of input delivered.
    std::vector<std::string> InputKinds() const;
    // "inputs: N delivered, M sent again (what...)": for the test's output.
    std::string InputReport() const;

    // ---- keyboard: a chord ({VK_CONTROL, 'A'}) or one key ({VK_ESCAPE}) to the process's window
    // in front: the foreground window when it is the process's, else the main window brought
    // forward.
    bool PressKeys(std::initializer_list<WORD> keys);

    // ---- message boxes
    std::vector<MessageBoxInfo> MessageBoxes() const { return Boxes().Find(); }
    MessageBoxInfo WaitForMessageBox(DWORD timeoutMs = kAppWaitMs) const { return Boxes().WaitForBox(timeoutMs); }
    bool WaitUntilNoMessageBox(DWORD timeoutMs = kAppWaitMs) const { return Boxes().WaitUntilNone(timeoutMs); }
    // Presses a button of the box by its id (IDOK...) or its text (a click, or BM_CLICK when the
    // button cannot be reached); true once the box has gone. A click on a box's button always
    // closes it: a box still there once its thread has answered never got the click, which is
    // then given again through DeliverInput (counted).
    bool PressButton(const MessageBoxInfo& box, int id);
    bool PressButton(const MessageBoxInfo& box, const std::wstring& text);

    // ---- window messages, to the main window unless another is given
    bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return Post(m_main, message, wParam, lParam); }
    bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;
    // The window's answer; none when it did not answer in time or the window is gone.
    std::optional<LRESULT> Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, DWORD timeoutMs = kAppWaitMs) const {
        return Send(m_main, message, wParam, lParam, timeoutMs);
    }
    std::optional<LRESULT> Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                DWORD timeoutMs = kAppWaitMs) const;

    // ---- screen
    BitmapPixels Capture(const RECT& screen) const { return m_desktop.Capture(screen); }
    // What the window's client area shows on the screen.
    BitmapPixels CaptureClient(HWND window) const { return Capture(ReadWindow(window).client); }
    BitmapPixels CaptureClient(int id) const { return CaptureClient(Control(id)); }

private:
    MessageBoxFinder Boxes() const { return MessageBoxFinder(m_desktop, m_pid); }
    bool PressButton(const MessageBoxInfo& box, const MessageBoxButton* button);

    std::unique_ptr<VirtualDesktop> m_virtual;
    TestDesktop m_desktop;
    AppLog m_log;
    win::UniqueHandle m_job;
    win::UniqueHandle m_process;
    win::UniqueHandle m_thread;
    DWORD m_pid = 0;
    HWND m_main = nullptr;
    mutable HWND m_lastClicked = nullptr;      // the window of the last single click and its time,
    mutable ULONGLONG m_lastClickTick = 0;     // so that two clicks never become a double click
    mutable POINT m_lastClickAt = {};
    int m_deliveries = 0;
    std::vector<std::string> m_kinds;   // of each delivery, in order
    std::vector<std::string> m_repeatNotes;
    std::wstring m_error;
};

}  // namespace testing_support
