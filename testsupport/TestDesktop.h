// TestDesktop: the desktop a program under test runs on, and the user's hands and eyes there:
// its top-level windows, real mouse and keyboard input (SendInput), the foreground window, and
// the screen's pixels (desktop_actions). Either the test's own desktop or a named one (a Wine
// virtual desktop, see VirtualDesktop).
//
// Under Wine 8 (measured): input reaches only windows of the sending thread's desktop, and
// EnumWindows lists only the caller's desktop; window messages, window rectangles, styles and
// texts work across desktops. A thread of the test process must not join the other desktop,
// though: the process then keeps that desktop's screen size and later writes it back into the
// prefix's display cache, undoing the size's restoration (VirtualDesktop). So on a named desktop
// every action runs in desktop_agent.exe (next to the test program), started on that desktop for
// the one action (about half a second each); windows are listed with EnumDesktopWindows.
// The screen is read from the desktop window's device context: Wine draws child windows through
// their top-level window's surface, so a child's own DC does not give what is shown; the screen
// does.
//
// Threads: any thread may call; calls are independent.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include <win/UniqueHandle.h>

#include "DesktopActions.h"
#include "PixelCanvas.h"

namespace testing_support {

class TestDesktop {
public:
    // The calling test's own desktop.
    TestDesktop() = default;
    // A desktop of this name (it must exist while calls are made).
    explicit TestDesktop(std::wstring name) : m_name(std::move(name)) {}

    const std::wstring& Name() const { return m_name; }
    bool IsOwn() const { return m_name.empty(); }

    // Top-level windows of the desktop, of one process when pid is not 0.
    std::vector<HWND> TopLevelWindows(DWORD pid = 0) const;
    // The screen's size as programs on this desktop see it.
    SIZE ScreenSize() const;
    HWND Foreground() const;
    POINT CursorPos() const;
    // The window a user would hit at this screen point (WindowFromPoint).
    HWND WindowAt(POINT screen) const;
    // Activates the window's top-level window; true when it is the foreground window afterwards.
    bool BringToFront(HWND window) const;

    // Moves the pointer to the screen point with real input; true when it got there.
    bool MoveMouse(POINT screen) const;
    // Moves the pointer there and presses and releases the button `clicks` times.
    bool Click(POINT screen, MouseButton button = MouseButton::Left, int clicks = 1) const;
    // Brings the window's top-level window forward and clicks at the screen point when a user
    // would hit that top-level window there; keys in `held` are held down around the clicks, sent
    // with them as one input (desktop_actions::Click).
    ClickResult ClickWindow(HWND window, POINT screen, MouseButton button = MouseButton::Left, int clicks = 1,
                            const std::vector<WORD>& held = {}) const;
    // Presses the keys in order and releases them in reverse order (a chord such as
    // {VK_CONTROL, 'A'}) for the foreground window; with `front`, that window is brought forward
    // first unless the foreground window belongs to process `pid`.
    bool PressKeys(std::initializer_list<WORD> keys, DWORD pid = 0, HWND front = nullptr) const;

    // Creates a program's process suspended on this desktop; false with the error when it could
    // not. On a named desktop the process is created by desktop_agent.exe running there, so that
    // every thread of the program belongs to that desktop (see the .cpp).
    bool Launch(const std::wstring& exe, const std::wstring& commandLine, const std::wstring& currentDir,
                win::UniqueHandle* process, win::UniqueHandle* thread, std::wstring* error) const;

    // The pixels of a screen rectangle as RGB; empty when they cannot be read.
    BitmapPixels Capture(const RECT& screen) const;

private:
    // Runs desktop_agent.exe with the arguments on this desktop; its exit code (~0u when it did
    // not run) and what it printed.
    DWORD Agent(const std::wstring& arguments, std::string* output = nullptr) const;

    std::wstring m_name;
};

}  // namespace testing_support
