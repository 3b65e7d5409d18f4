// PropertyFrame: OleCreatePropertyFrame for one object, on a thread of its own (the frame is
// modal), with the ways a test finds the frame's windows, clicks in them and closes it. The
// frame shows the pages the object names through ISpecifyPropertyPages.
#pragma once
#include <windows.h>
#include <wrl/client.h>

#include <atomic>
#include <string>
#include <thread>

namespace pexatest {

class PropertyFrame {
public:
    explicit PropertyFrame(IUnknown* pObject);
    ~PropertyFrame();
    PropertyFrame(const PropertyFrame&) = delete;
    PropertyFrame& operator=(const PropertyFrame&) = delete;

    // The frame once a control of the given id shows in it (NULL when it never does).
    HWND WaitForControl(int id);
    // The frame's descendant with that id, or with that text ('&' left out), or NULL.
    HWND Control(int id) const;
    HWND Button(const wchar_t* pszText) const;
    HWND Window() const { return m_frame; }
    DWORD ThreadId() const { return m_threadId; }
    // Posts button-down and button-up to the frame's Cancel button and waits for the frame
    // to end; true when it did.
    bool Cancel();
    // True when the frame ended within the time.
    bool WaitClosed(DWORD timeoutMs);
    HRESULT Result() const { return m_result; }

private:
    void Run(IUnknown* pObject);

    std::atomic<DWORD> m_threadId{0};
    std::atomic<bool> m_done{false};
    HRESULT m_result = E_PENDING;
    HWND m_frame = nullptr;
    std::thread m_thread;
};

// Sends a click to a button of another thread and returns once its handler has run.
void ClickNow(HWND button);
// Posts button-down and button-up to a window (returns at once).
void PostClick(HWND window);

// Closes the first message box with that caption that appears (on any thread) and keeps its
// text; Text() waits for it.
class MessageBoxCloser {
public:
    explicit MessageBoxCloser(const wchar_t* pszCaption);
    ~MessageBoxCloser();
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;
    // The box's text, "" when none came within the time.
    std::wstring Text();

private:
    std::wstring m_caption;
    std::atomic<bool> m_stop{false};
    std::wstring m_text;
    std::thread m_thread;
};

}  // namespace pexatest
