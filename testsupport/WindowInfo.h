// WindowInfo: what a test reads of a window of another process (geometry, styles, text).
#pragma once
#include <windows.h>

#include <string>

namespace testing_support {

struct WindowInfo {
    HWND window = nullptr;   // null when the window does not exist (any more)
    int id = 0;              // control id (GetDlgCtrlID)
    std::wstring className;
    std::wstring text;
    RECT rect = {};          // window rectangle, screen coordinates
    RECT client = {};        // client area, screen coordinates
    LONG style = 0;
    LONG exStyle = 0;

    explicit operator bool() const { return window != nullptr; }
    // WS_VISIBLE of this window itself (IsWindowVisible also asks the parents, and a window of
    // another desktop has a parent this process cannot see as visible).
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool Enabled() const { return (style & WS_DISABLED) == 0; }
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    int ClientWidth() const { return client.right - client.left; }
    int ClientHeight() const { return client.bottom - client.top; }
};

WindowInfo ReadWindow(HWND window);
// The window's text as the system keeps it (no message is sent, so a busy or hung program
// still answers).
std::wstring WindowText(HWND window);

}  // namespace testing_support
