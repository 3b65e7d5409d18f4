// What a user does and sees on the calling thread's desktop: real mouse and keyboard input
// (SendInput), the foreground window, the window under a point, and the screen's pixels. The
// test's own desktop uses these directly; another desktop gets them through desktop_agent.exe
// running there (see TestDesktop).
//
// Threads: any; input goes to the desktop of the calling thread.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <vector>

#include "PixelCanvas.h"

namespace testing_support {

enum class MouseButton { Left, Right };

// Outcome of a click aimed at a window.
enum class ClickResult { Clicked, Unreachable, Failed };

namespace desktop_actions {

SIZE ScreenSize();
POINT CursorPos();
HWND Foreground();
HWND WindowAt(POINT screen);
// Activates the window's top-level window; true when it is the foreground window afterwards.
bool BringToFront(HWND window);
// Moves the pointer with real input; true when it got there.
bool MoveMouse(POINT screen);
// Moves the pointer there, then presses and releases the button `clicks` times. Keys in `held`
// (VK_SHIFT for a Shift+click) go down before the first press and up after the last release, in
// the same SendInput call as the clicks, so nothing can come between them.
bool Click(POINT screen, MouseButton button, int clicks, const std::vector<WORD>& held = {});
// Brings the window's top-level window forward and clicks at the screen point when a user would
// hit that top-level window there (Unreachable, with nothing sent, when another covers it).
ClickResult ClickWindow(HWND window, POINT screen, MouseButton button, int clicks, const std::vector<WORD>& held = {});
// Presses the keys in order and releases them in reverse order. When `front` is given and the
// foreground window does not belong to process `pid`, `front` is brought forward first.
bool PressKeys(const std::vector<WORD>& keys, DWORD pid = 0, HWND front = nullptr);
BitmapPixels Capture(const RECT& screen);

}  // namespace desktop_actions
}  // namespace testing_support
