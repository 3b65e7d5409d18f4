#include "TestDesktop.h"

#include <cstdlib>
#include <sstream>
#include <utility>

#include "ConsoleRun.h"
#include "FileUtil.h"
#include "ProcessRun.h"
#include "TempDir.h"

namespace testing_support {

namespace {

const DWORD kAgentDone = 0;
const DWORD kAgentUnreachable = 3;
const DWORD kAgentNotRun = ~0u;

// Owns a desktop handle from OpenDesktop.
class DesktopHandle {
public:
    DesktopHandle(const std::wstring& name, ACCESS_MASK access) : m_desk(::OpenDesktopW(name.c_str(), 0, FALSE, access)) {}
    ~DesktopHandle() {
        if (m_desk) ::CloseDesktop(m_desk);
    }
    DesktopHandle(const DesktopHandle&) = delete;
    DesktopHandle& operator=(const DesktopHandle&) = delete;
    HDESK Get() const { return m_desk; }

private:
    HDESK m_desk;
};

struct EnumState {
    DWORD pid;
    std::vector<HWND>* windows;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    EnumState* state = reinterpret_cast<EnumState*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    if (state->pid == 0 || pid == state->pid) state->windows->push_back(window);
    return TRUE;
}

std::wstring Num(long long value) {
    return std::to_wstring(value);
}

std::wstring Handle(HWND window) {
    return std::to_wstring(static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
}

std::wstring Point(POINT p) {
    return Num(p.x) + L" " + Num(p.y);
}

std::wstring Button(MouseButton button) {
    return button == MouseButton::Right ? L"1" : L"0";
}

HWND ParseHandle(const std::string& text) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(text.c_str(), nullptr, 10)));
}

POINT ParsePair(const std::string& text) {
    std::istringstream in(text);
    long x = 0, y = 0;
    in >> x >> y;
    return POINT{x, y};
}

}  // namespace

DWORD TestDesktop::Agent(const std::wstring& arguments, std::string* output) const {
    const ConsoleRunResult run = RunConsole(L"\"" + ExeFolder() + L"desktop_agent.exe\" " + arguments, L"", 30000, m_name);
    if (output) *output = run.output;
    return run.finished ? run.exitCode : kAgentNotRun;
}

std::vector<HWND> TestDesktop::TopLevelWindows(DWORD pid) const {
    std::vector<HWND> windows;
    EnumState state = {pid, &windows};
    if (IsOwn()) {
        ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&state));
        return windows;
    }
    DesktopHandle desk(m_name, DESKTOP_ENUMERATE | DESKTOP_READOBJECTS);
    if (desk.Get()) ::EnumDesktopWindows(desk.Get(), CollectWindow, reinterpret_cast<LPARAM>(&state));
    return windows;
}

SIZE TestDesktop::ScreenSize() const {
    if (IsOwn()) return desktop_actions::ScreenSize();
    std::string out;
    if (Agent(L"screen", &out) != kAgentDone) return SIZE{0, 0};
    const POINT p = ParsePair(out);
    return SIZE{p.x, p.y};
}

HWND TestDesktop::Foreground() const {
    if (IsOwn()) return desktop_actions::Foreground();
    std::string out;
    return Agent(L"foreground", &out) == kAgentDone ? ParseHandle(out) : nullptr;
}

POINT TestDesktop::CursorPos() const {
    if (IsOwn()) return desktop_actions::CursorPos();
    std::string out;
    return Agent(L"cursor", &out) == kAgentDone ? ParsePair(out) : POINT{-1, -1};
}

HWND TestDesktop::WindowAt(POINT screen) const {
    if (IsOwn()) return desktop_actions::WindowAt(screen);
    std::string out;
    return Agent(L"window-at " + Point(screen), &out) == kAgentDone ? ParseHandle(out) : nullptr;
}

bool TestDesktop::BringToFront(HWND window) const {
    if (IsOwn()) return desktop_actions::BringToFront(window);
    return Agent(L"front " + Handle(window)) == kAgentDone;
}

bool TestDesktop::MoveMouse(POINT screen) const {
    if (IsOwn()) return desktop_actions::MoveMouse(screen);
    return Agent(L"move " + Point(screen)) == kAgentDone;
}

bool TestDesktop::Click(POINT screen, MouseButton button, int clicks) const {
    if (IsOwn()) return desktop_actions::Click(screen, button, clicks);
    return Agent(L"click " + Point(screen) + L" " + Button(button) + L" " + Num(clicks)) == kAgentDone;
}

ClickResult TestDesktop::ClickWindow(HWND window, POINT screen, MouseButton button, int clicks,
                                     const std::vector<WORD>& held) const {
    if (IsOwn()) return desktop_actions::ClickWindow(window, screen, button, clicks, held);
    std::wstring arguments = L"click-window " + Handle(window) + L" " + Point(screen) + L" " + Button(button) + L" " + Num(clicks);
    for (WORD vk : held) arguments += L" " + Num(vk);
    switch (Agent(arguments)) {
    case kAgentDone: return ClickResult::Clicked;
    case kAgentUnreachable: return ClickResult::Unreachable;
    default: return ClickResult::Failed;
    }
}

bool TestDesktop::PressKeys(std::initializer_list<WORD> keys, DWORD pid, HWND front) const {
    if (IsOwn()) return desktop_actions::PressKeys(std::vector<WORD>(keys), pid, front);
    std::wstring arguments = L"keys " + Num(pid) + L" " + Handle(front);
    for (WORD vk : keys) arguments += L" " + Num(vk);
    return Agent(arguments) == kAgentDone;
}

// Wine 8 (measured): a program started with STARTUPINFO.lpDesktop = NAME now and then makes its
// windows on the creator's desktop instead (about one start in ten under load for a program that
// imports shell32; seemingly a thread of its start-up that joins the process's inherited desktop
// first). A process created by a program that runs on the named desktop itself has that desktop
// for all its threads (150 starts of 150).
bool TestDesktop::Launch(const std::wstring& exe, const std::wstring& commandLine, const std::wstring& currentDir,
                         win::UniqueHandle* process, win::UniqueHandle* thread, std::wstring* error) const {
    if (IsOwn()) {
        SuspendedProcess created = CreateSuspendedProcess(exe, commandLine, currentDir);
        if (!created.process) {
            *error = L"CreateProcess failed, error " + std::to_wstring(created.error);
            return false;
        }
        *process = std::move(created.process);
        *thread = std::move(created.thread);
        return true;
    }
    // The agent puts the new process's handles into this process and prints their values.
    std::string out;
    const DWORD code = Agent(L"launch " + Num(::GetCurrentProcessId()) + L" " + ToHex(exe) + L" " +
                                 ToHex(commandLine) + L" " + ToHex(currentDir.empty() ? L"-" : currentDir),
                             &out);
    std::istringstream in(out);
    unsigned long long processValue = 0, threadValue = 0;
    if (code != kAgentDone || !(in >> processValue >> threadValue)) {
        *error = L"desktop_agent could not start the program: exit code " + std::to_wstring(code) + L", " +
                 Widen(out);
        return false;
    }
    process->Reset(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(processValue)));
    thread->Reset(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(threadValue)));
    return true;
}

BitmapPixels TestDesktop::Capture(const RECT& screen) const {
    if (IsOwn()) return desktop_actions::Capture(screen);
    BitmapPixels pixels;
    const int width = screen.right - screen.left;
    const int height = screen.bottom - screen.top;
    if (width <= 0 || height <= 0) return pixels;
    TempDir dir(L"capture");
    const std::wstring file = dir.File(L"pixels.bin");
    if (Agent(L"capture " + Num(screen.left) + L" " + Num(screen.top) + L" " + Num(screen.right) + L" " +
              Num(screen.bottom) + L" \"" + file + L"\"") != kAgentDone)
        return pixels;
    const std::string bytes = ReadFileBytes(file);
    if (bytes.size() != static_cast<size_t>(width) * height * sizeof(COLORREF)) return pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.pixels.resize(static_cast<size_t>(width) * height);
    memcpy(pixels.pixels.data(), bytes.data(), bytes.size());
    return pixels;
}

}  // namespace testing_support
