// MessageBoxFinder: the message boxes a process shows (MessageBoxW, owned or not), read the way
// a user sees them: caption, text and buttons. A message box is a top-level dialog window
// (class "#32770") holding the text as a static control with id 0xFFFF, as Windows and Wine
// both make it, with nothing but static controls and buttons besides.
//
// Threads: any.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "TestDesktop.h"
#include "Wait.h"

namespace testing_support {

struct MessageBoxButton {
    HWND window = nullptr;
    int id = 0;            // IDOK, IDCANCEL, IDYES...
    std::wstring text;     // as shown, without the mnemonic '&'
};

struct MessageBoxInfo {
    HWND window = nullptr;  // null: no box
    HWND owner = nullptr;
    std::wstring caption;
    std::wstring text;
    std::vector<MessageBoxButton> buttons;

    explicit operator bool() const { return window != nullptr; }
    // The button with this id or text (text compared without '&'); null when there is none.
    const MessageBoxButton* Button(int id) const;
    const MessageBoxButton* Button(const std::wstring& text) const;
};

class MessageBoxFinder {
public:
    MessageBoxFinder(TestDesktop desktop, DWORD pid) : m_desktop(std::move(desktop)), m_pid(pid) {}

    // The process's visible message boxes, in the desktop's window order (topmost first).
    std::vector<MessageBoxInfo> Find() const;
    // The first visible message box once there is one; an empty result when none came in time.
    MessageBoxInfo WaitForBox(DWORD timeoutMs = kAppWaitMs) const;
    // Waits until the process shows no message box.
    bool WaitUntilNone(DWORD timeoutMs = kAppWaitMs) const;

    static bool IsMessageBox(HWND window);
    // Caption, text and buttons of a message box; empty when the window is not one.
    static MessageBoxInfo Read(HWND window);

private:
    TestDesktop m_desktop;
    DWORD m_pid;
};

}  // namespace testing_support
