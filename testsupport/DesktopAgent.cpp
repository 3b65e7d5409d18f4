// desktop_agent.exe: carries out one desktop action of the application-test driver on the
// desktop it was started on (STARTUPINFO.lpDesktop). Under Wine, input reaches only windows of
// the sender's desktop, and a test process whose own threads join a virtual desktop keeps that
// desktop's screen size and later writes it back into the prefix's display cache; a short-lived
// process on the other desktop has neither problem.
//
//   desktop_agent screen | cursor | foreground       prints "W H", "X Y" or a window handle
//   desktop_agent window-at X Y                      prints a window handle
//   desktop_agent front HWND | move X Y
//   desktop_agent click X Y BUTTON CLICKS            BUTTON: 0 left, 1 right
//   desktop_agent click-window HWND X Y BUTTON CLICKS [VK...]   keys held around the clicks;
//                                                    exit code 3: unreachable
//   desktop_agent keys PID HWND VK...                HWND 0: no window brought forward
//   desktop_agent capture L T R B FILE               FILE: the pixels as 32-bit COLORREF values
//   desktop_agent launch PID EXE CMDLINE DIR         texts in hex (ToHex), DIR "-" for none: creates
//                                                    the program suspended, puts its process and
//                                                    thread handles into process PID and prints them
// Exit code 0: done; 1: failed; 2: bad command line; 3: the click could not reach the window.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "DesktopActions.h"
#include "FileUtil.h"
#include "ProcessRun.h"
#include <win/UniqueHandle.h>

using namespace testing_support;

namespace {

const int kDone = 0;
const int kFailed = 1;
const int kUsage = 2;
const int kUnreachable = 3;

long long Number(const wchar_t* text) {
    return wcstoll(text, nullptr, 10);
}

HWND Window(const wchar_t* text) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(wcstoull(text, nullptr, 10)));
}

void PrintWindow(HWND window) {
    printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
}

MouseButton Button(const wchar_t* text) {
    return Number(text) == 1 ? MouseButton::Right : MouseButton::Left;
}

// The new process takes this process's desktop for all its threads (see TestDesktop::Launch).
int Launch(DWORD callerPid, const std::wstring& exe, const std::wstring& commandLine, const std::wstring& dir) {
    win::UniqueHandle caller(::OpenProcess(PROCESS_DUP_HANDLE, FALSE, callerPid));
    if (!caller || exe.empty() || commandLine.empty()) return kFailed;
    testing_support::SuspendedProcess created =
        testing_support::CreateSuspendedProcess(exe, commandLine, dir == L"-" ? L"" : dir);
    if (!created.process) {
        printf("CreateProcess error %lu\n", created.error);
        return kFailed;
    }
    const win::UniqueHandle process(std::move(created.process)), thread(std::move(created.thread));
    HANDLE processThere = nullptr, threadThere = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), process.Get(), caller.Get(), &processThere, 0, FALSE,
                           DUPLICATE_SAME_ACCESS) ||
        !::DuplicateHandle(::GetCurrentProcess(), thread.Get(), caller.Get(), &threadThere, 0, FALSE,
                           DUPLICATE_SAME_ACCESS)) {
        printf("DuplicateHandle error %lu\n", ::GetLastError());
        ::TerminateProcess(process.Get(), 1);
        return kFailed;
    }
    printf("%llu %llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(processThere)),
           static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(threadThere)));
    return kDone;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return kUsage;
    const std::wstring command = argv[1];
    const int n = argc - 2;
    wchar_t** a = argv + 2;
    if (command == L"screen" && n == 0) {
        const SIZE size = desktop_actions::ScreenSize();
        printf("%ld %ld\n", size.cx, size.cy);
        return kDone;
    }
    if (command == L"cursor" && n == 0) {
        const POINT at = desktop_actions::CursorPos();
        printf("%ld %ld\n", at.x, at.y);
        return kDone;
    }
    if (command == L"foreground" && n == 0) {
        PrintWindow(desktop_actions::Foreground());
        return kDone;
    }
    if (command == L"window-at" && n == 2) {
        PrintWindow(desktop_actions::WindowAt(POINT{static_cast<LONG>(Number(a[0])), static_cast<LONG>(Number(a[1]))}));
        return kDone;
    }
    if (command == L"front" && n == 1) return desktop_actions::BringToFront(Window(a[0])) ? kDone : kFailed;
    if (command == L"move" && n == 2)
        return desktop_actions::MoveMouse(POINT{static_cast<LONG>(Number(a[0])), static_cast<LONG>(Number(a[1]))})
                   ? kDone
                   : kFailed;
    if (command == L"click" && n == 4)
        return desktop_actions::Click(POINT{static_cast<LONG>(Number(a[0])), static_cast<LONG>(Number(a[1]))},
                                      Button(a[2]), static_cast<int>(Number(a[3])))
                   ? kDone
                   : kFailed;
    if (command == L"click-window" && n >= 5) {
        std::vector<WORD> held;
        for (int i = 5; i < n; ++i) held.push_back(static_cast<WORD>(Number(a[i])));
        switch (desktop_actions::ClickWindow(Window(a[0]),
                                             POINT{static_cast<LONG>(Number(a[1])), static_cast<LONG>(Number(a[2]))},
                                             Button(a[3]), static_cast<int>(Number(a[4])), held)) {
        case ClickResult::Clicked: return kDone;
        case ClickResult::Unreachable: return kUnreachable;
        case ClickResult::Failed: return kFailed;
        }
    }
    if (command == L"keys" && n >= 3) {
        std::vector<WORD> keys;
        for (int i = 2; i < n; ++i) keys.push_back(static_cast<WORD>(Number(a[i])));
        return desktop_actions::PressKeys(keys, static_cast<DWORD>(Number(a[0])), Window(a[1])) ? kDone : kFailed;
    }
    if (command == L"capture" && n == 5) {
        const RECT rc = {static_cast<LONG>(Number(a[0])), static_cast<LONG>(Number(a[1])),
                         static_cast<LONG>(Number(a[2])), static_cast<LONG>(Number(a[3]))};
        const BitmapPixels pixels = desktop_actions::Capture(rc);
        if (pixels.pixels.empty()) return kFailed;
        const std::string bytes(reinterpret_cast<const char*>(pixels.pixels.data()),
                                pixels.pixels.size() * sizeof(COLORREF));
        return WriteFileBytes(a[4], bytes) ? kDone : kFailed;
    }
    if (command == L"launch" && n == 4)
        return Launch(static_cast<DWORD>(Number(a[0])), FromHex(a[1]), FromHex(a[2]), FromHex(a[3]));
    return kUsage;
}
