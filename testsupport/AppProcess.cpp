#include "AppProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FileUtil.h"
#include "ProcessRun.h"
#include "Wait.h"
#include "VirtualDesktop.h"

namespace testing_support {

namespace {

POINT ClientCentre(const WindowInfo& info) {
    return POINT{info.ClientWidth() / 2, info.ClientHeight() / 2};
}

}  // namespace

AppProcess::AppProcess(const AppFolder& folder, const AppStart& start) : m_log(folder.Log()) {
    if (start.screen.cx > 0 && start.screen.cy > 0) {
        m_virtual = std::make_unique<VirtualDesktop>(start.screen.cx, start.screen.cy);
        if (!m_virtual->Ready()) {
            m_error = m_virtual->Error();
            return;
        }
        m_desktop = m_virtual->Desktop();
    } else {
        // A virtual desktop of an earlier test may have left its size behind.
        RestoreScreenSize();
    }
    m_job = CreateKillOnCloseJob();
    if (!m_job) {
        m_error = L"no job object, error " + std::to_wstring(::GetLastError());
        return;
    }

    std::wstring command = L"\"" + folder.ExePath() + L"\"";
    if (!start.arguments.empty()) command += L" " + start.arguments;
    if (!m_desktop.Launch(folder.ExePath(), command, folder.Path(), &m_process, &m_thread, &m_error)) return;
    m_pid = ::GetProcessId(m_process.Get());
    if (!::AssignProcessToJobObject(m_job.Get(), m_process.Get())) {
        m_error = L"AssignProcessToJobObject failed, error " + std::to_wstring(::GetLastError());
        ::TerminateProcess(m_process.Get(), kKilledExitCode);
        return;
    }
    if (!start.suspended) Resume();
}

AppProcess::~AppProcess() {
    // With the test's result: how often input was lost on the way and sent again.
    if (m_deliveries > 0) {
        std::printf("%s\n", InputReport().c_str());
        std::fflush(stdout);
    }
    Kill();
    m_job.Reset();
    m_virtual.reset();
}

std::vector<std::unique_ptr<AppProcess>> AppProcess::StartTogether(const AppFolder& folder, int count,
                                                                   const AppStart& start) {
    AppStart suspended = start;
    suspended.suspended = true;
    std::vector<std::unique_ptr<AppProcess>> processes;
    for (int i = 0; i < count; ++i) processes.push_back(std::make_unique<AppProcess>(folder, suspended));
    if (!start.suspended)
        for (auto& process : processes) process->Resume();
    return processes;
}

void AppProcess::Resume() {
    if (m_thread) {
        ::ResumeThread(m_thread.Get());
        m_thread.Reset();
    }
}

bool AppProcess::Running() const {
    return m_process && ::WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT;
}

bool AppProcess::WaitForExit(DWORD timeoutMs) const {
    return m_process && ::WaitForSingleObject(m_process.Get(), timeoutMs) == WAIT_OBJECT_0;
}

DWORD AppProcess::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (m_process) ::GetExitCodeProcess(m_process.Get(), &code);
    return code;
}

void AppProcess::Kill() {
    if (!m_process) return;
    Resume();
    // The job takes what the program started, too.
    if (m_job) ::TerminateJobObject(m_job.Get(), kKilledExitCode);
    if (Running()) ::TerminateProcess(m_process.Get(), kKilledExitCode);
    ::WaitForSingleObject(m_process.Get(), 10000);
}

std::vector<HWND> AppProcess::TopLevelWindows() const {
    return m_pid ? m_desktop.TopLevelWindows(m_pid) : std::vector<HWND>();
}

std::string AppProcess::WindowReport() const {
    std::string text = "process " + std::to_string(m_pid) + (Running() ? " running;" : " ended;");
    auto list = [&](const std::vector<HWND>& windows) {
        for (HWND window : windows) {
            text += " [" + Narrow(WindowText(window)) + (::IsWindowVisible(window) ? " visible]" : " hidden]");
        }
    };
    list(TopLevelWindows());
    if (m_virtual) {
        text += "; on the test's own desktop:";
        list(TestDesktop().TopLevelWindows(m_pid));
        text += "; " + m_virtual->Report();
    }
    return text;
}

HWND AppProcess::WaitForMainWindow(const std::wstring& caption, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND window : TopLevelWindows()) {
            if (!(::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) || MessageBoxFinder::IsMessageBox(window)) continue;
            if (caption.empty() || WindowText(window) == caption) {
                found = window;
                return true;
            }
        }
        return !Running();
    }, timeoutMs);
    if (found) m_main = found;
    return found;
}

bool AppProcess::WaitForIdle(HWND window, DWORD timeoutMs) const {
    // Two round trips: the first may be answered before the thread takes a message already queued.
    for (int i = 0; i < 2; ++i) {
        DWORD_PTR result = 0;
        if (!window || !::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result)) return false;
    }
    return true;
}

bool AppProcess::Click(HWND window) {
    const WindowInfo info = ReadWindow(window);
    return info && ClickAt(window, ClientCentre(info));
}

bool AppProcess::ClickAt(HWND window, POINT client, MouseButton button, int clicks, const std::vector<WORD>& held) {
    const WindowInfo info = ReadWindow(window);
    if (!info) return false;
    const POINT screen = {info.client.left + client.x, info.client.top + client.y};
    if (clicks == 1 && window == m_lastClicked && std::abs(screen.x - m_lastClickAt.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) &&
        std::abs(screen.y - m_lastClickAt.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK)) {
        // A person's two clicks on one control are two clicks: the system would make a pair
        // within its double-click time a double click, which a push button does not answer.
        const ULONGLONG apart = ::GetDoubleClickTime() + 50;
        WaitUntil([&] { return ::GetTickCount64() >= m_lastClickTick + apart; }, apart + 100, 10);
    }
    const bool clicked = m_desktop.ClickWindow(window, screen, button, clicks, held) == ClickResult::Clicked;
    m_lastClicked = clicks == 1 ? window : nullptr;
    m_lastClickAt = screen;
    m_lastClickTick = ::GetTickCount64();
    return clicked;
}

bool AppProcess::DoubleClick(int id) {
    const WindowInfo info = Info(id);
    return info && ClickAt(info.window, ClientCentre(info), MouseButton::Left, 2);
}

bool AppProcess::RightClick(int id) {
    const WindowInfo info = Info(id);
    return info && ClickAt(info.window, ClientCentre(info), MouseButton::Right, 1);
}

bool AppProcess::MoveMouseTo(HWND window, POINT client) {
    const WindowInfo info = ReadWindow(window);
    return info && m_desktop.MoveMouse(POINT{info.client.left + client.x, info.client.top + client.y});
}

bool AppProcess::BmClick(int id) const {
    // Posted: a click that opens a modal box would hold a sent message until the box closes.
    HWND button = Control(id);
    return button && ::PostMessageW(button, BM_CLICK, 0, 0);
}

bool AppProcess::DeliverInput(const std::string& what, const std::function<bool()>& send,
                              const std::function<bool()>& arrived, std::string* failure, DWORD arrivalMs,
                              HWND window) {
    ++m_deliveries;
    m_kinds.push_back(what);
    for (int repeat = 0;; ++repeat) {
        if (!send()) {
            *failure = what + ": the input could not be given (" + WindowReport() + ")";
            return false;
        }
        if (WaitUntil(arrived, arrivalMs)) return true;
        // Nothing yet: either the window's thread is busy (the input waits in its queue) or the
        // input was lost between the sender and the window. Once the thread answers it is in its
        // message loop, which takes queued input next.
        if (!WaitForIdle(window ? window : m_main)) {
            *failure = what + ": no sign of the input, and the window does not answer (" + WindowReport() + ")";
            return false;
        }
        if (WaitUntil(arrived, 1000)) return true;
        if (repeat == kMaxRepeats) {
            *failure = what + ": never arrived, " + std::to_string(repeat + 1) + " times";
            return false;
        }
        m_repeatNotes.push_back(what);
    }
}

int AppProcess::Deliveries(const std::string& what) const {
    return static_cast<int>(std::count(m_kinds.begin(), m_kinds.end(), what));
}

int AppProcess::Repeats(const std::string& what) const {
    return static_cast<int>(std::count(m_repeatNotes.begin(), m_repeatNotes.end(), what));
}

std::vector<std::string> AppProcess::InputKinds() const {
    std::vector<std::string> kinds;
    for (const std::string& kind : m_kinds)
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    return kinds;
}

std::string AppProcess::InputReport() const {
    std::string text = "inputs: " + std::to_string(m_deliveries) + " delivered, " + std::to_string(Repeats()) +
                       " sent again";
    for (size_t i = 0; i < m_repeatNotes.size(); ++i) text += (i == 0 ? " (" : "; ") + m_repeatNotes[i];
    return text + (m_repeatNotes.empty() ? "" : ")");
}

bool AppProcess::PressKeys(std::initializer_list<WORD> keys) {
    return m_main && m_desktop.PressKeys(keys, m_pid, m_main);
}

bool AppProcess::PressButton(const MessageBoxInfo& box, int id) {
    return PressButton(box, box.Button(id));
}

bool AppProcess::PressButton(const MessageBoxInfo& box, const std::wstring& text) {
    return PressButton(box, box.Button(text));
}

bool AppProcess::PressButton(const MessageBoxInfo& box, const MessageBoxButton* button) {
    if (!box || !button) return false;
    auto gone = [&] { return !::IsWindow(box.window) || !(::GetWindowLongW(box.window, GWL_STYLE) & WS_VISIBLE); };
    // Click sends nothing when the button cannot be reached (covered): then BM_CLICK.
    std::string failure;
    if (DeliverInput(
            "click on a message box's button",
            [&] { return Click(button->window) || ::PostMessageW(button->window, BM_CLICK, 0, 0); }, gone, &failure,
            kArrivalMs, box.window))
        return true;
    std::printf("PressButton: %s\n", failure.c_str());
    std::fflush(stdout);
    return false;
}

bool AppProcess::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    return window && ::PostMessageW(window, message, wParam, lParam);
}

std::optional<LRESULT> AppProcess::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        DWORD timeoutMs) const {
    DWORD_PTR result = 0;
    if (!window || !::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, timeoutMs, &result))
        return std::nullopt;
    return static_cast<LRESULT>(result);
}

}  // namespace testing_support
