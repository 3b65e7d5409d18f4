#include "VirtualDesktop.h"

#include <atomic>
#include <utility>

#include "ProcessRun.h"
#include "Wait.h"

namespace testing_support {

namespace {

const DWORD kKilled = 0xDEAD;

std::wstring UniqueName(const wchar_t* prefix) {
    static std::atomic<unsigned> counter{0};
    return prefix + std::to_wstring(::GetCurrentProcessId()) + L"_" + std::to_wstring(counter++);
}

// Starts explorer.exe making a desktop; its process joins the job before it runs.
win::UniqueHandle StartExplorer(const std::wstring& arguments, HANDLE job, DWORD* error) {
    SuspendedProcess explorer = CreateSuspendedProcess(L"", L"explorer.exe " + arguments);
    if (!explorer.process) {
        *error = explorer.error;
        return win::UniqueHandle();
    }
    if (job && !::AssignProcessToJobObject(job, explorer.process.Get())) {
        *error = ::GetLastError();
        ::TerminateProcess(explorer.process.Get(), kKilled);
        return win::UniqueHandle();
    }
    ::ResumeThread(explorer.thread.Get());
    *error = 0;
    return std::move(explorer.process);
}

SIZE RealScreenSize() {
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    if (!::EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return SIZE{0, 0};
    return SIZE{static_cast<LONG>(mode.dmPelsWidth), static_cast<LONG>(mode.dmPelsHeight)};
}

bool ScreenSizeIsReal(SIZE real) {
    return ::GetSystemMetrics(SM_CXSCREEN) == real.cx && ::GetSystemMetrics(SM_CYSCREEN) == real.cy;
}

}  // namespace

VirtualDesktop::VirtualDesktop(int width, int height)
    : m_name(UniqueName(L"GlimmoraTest")), m_size{width, height}, m_desktop(m_name), m_job(CreateKillOnCloseJob()) {
    DWORD error = 0;
    // Wine now and then refuses the start or the job with an internal error; a second try works.
    for (int attempt = 0; attempt < 3 && !m_explorer; ++attempt) {
        if (attempt) ::Sleep(200);
        m_explorer = StartExplorer(L"/desktop=" + m_name + L"," + std::to_wstring(width) + L"x" + std::to_wstring(height),
                                   m_job.Get(), &error);
    }
    if (!m_explorer) {
        m_error = L"explorer.exe did not start, error " + std::to_wstring(error);
        return;
    }
    // Ready once the explorer has made its windows on the desktop: the desktop window exists
    // then, with the size in the display cache. (No thread of ours attaches to the desktop
    // before a program runs on it: the explorer would take its leaving for the end.)
    const DWORD explorerId = ::GetProcessId(m_explorer.Get());
    const bool ready = WaitUntil([&] {
        return !m_desktop.TopLevelWindows(explorerId).empty() ||
               ::WaitForSingleObject(m_explorer.Get(), 0) == WAIT_OBJECT_0;
    });
    if (::WaitForSingleObject(m_explorer.Get(), 0) == WAIT_OBJECT_0)
        m_error = L"the desktop's explorer.exe ended at once";
    else if (!ready)
        m_error = L"the desktop " + m_name + L" did not come up";
}

VirtualDesktop::~VirtualDesktop() {
    // A few seconds to end by itself (it does about a second after its last program), then killed.
    if (m_explorer && ::WaitForSingleObject(m_explorer.Get(), 5000) != WAIT_OBJECT_0) {
        if (m_job) ::TerminateJobObject(m_job.Get(), kKilled);
        ::TerminateProcess(m_explorer.Get(), kKilled);
        ::WaitForSingleObject(m_explorer.Get(), 10000);
    }
    m_job.Reset();
    RestoreScreenSize(true);
}

std::string VirtualDesktop::Report() const {
    std::string text = "desktop " + std::string(m_name.begin(), m_name.end()) + ": explorer ";
    DWORD code = 0;
    if (!m_explorer) text += "none";
    else if (::GetExitCodeProcess(m_explorer.Get(), &code) && code == STILL_ACTIVE) text += "running";
    else text += "ended (" + std::to_string(code) + ")";
    HDESK desk = ::OpenDesktopW(m_name.c_str(), 0, FALSE, DESKTOP_ENUMERATE | DESKTOP_READOBJECTS);
    if (!desk) return text + ", OpenDesktop error " + std::to_string(::GetLastError());
    ::CloseDesktop(desk);
    text += ", windows of processes";
    for (HWND window : m_desktop.TopLevelWindows()) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(window, &pid);
        text += " " + std::to_string(pid);
    }
    return text;
}

bool RestoreScreenSize(bool always) {
    const SIZE real = RealScreenSize();
    if (real.cx == 0 || (!always && ScreenSizeIsReal(real))) return true;
    win::UniqueHandle job(CreateKillOnCloseJob());
    DWORD error = 0;
    // rundll32 without arguments ends at once; the desktop, and its explorer, with it.
    win::UniqueHandle explorer = StartExplorer(L"/desktop=" + UniqueName(L"GlimmoraScreen") + L"," +
                                                   std::to_wstring(real.cx) + L"x" + std::to_wstring(real.cy) +
                                                   L" rundll32.exe",
                                               job.Get(), &error);
    return explorer && ::WaitForSingleObject(explorer.Get(), 60000) == WAIT_OBJECT_0;
}

}  // namespace testing_support
