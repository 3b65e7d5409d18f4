// PropertyFrame: the frame a user opens over an object's property pages
// (OleCreatePropertyFrame for the pages the object names through ISpecifyPropertyPages), run
// on a thread of its own because the frame is modal, with the ways a test finds the frame's
// windows, clicks in them and closes it. The free functions find and click the windows of a
// frame that another program opened (the application's properties button).
//
// Threads: the object is made and the frame runs on the frame's thread; everything else is
// called from the test's thread.
#pragma once
#include <windows.h>
#include <wrl/client.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class PropertyFrame {
public:
    // Makes the object on the frame's thread (in its single-threaded apartment) and opens
    // the frame over it with that caption (NULL: the frame's own).
    explicit PropertyFrame(std::function<Microsoft::WRL::ComPtr<IUnknown>()> makeObject,
                           const wchar_t* pszCaption = nullptr);
    // The frame over an object the test made.
    explicit PropertyFrame(IUnknown* pObject, const wchar_t* pszCaption = nullptr);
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
    // What OleCreatePropertyFrame returned (E_FAIL when the object named no pages).
    HRESULT Result() const { return m_result; }

private:
    void Run(const std::function<Microsoft::WRL::ComPtr<IUnknown>()>& makeObject);

    std::wstring m_caption;
    bool m_hasCaption;
    std::atomic<DWORD> m_threadId{0};
    std::atomic<bool> m_done{false};
    HRESULT m_result = E_PENDING;
    HWND m_frame = nullptr;
    std::thread m_thread;
};

// A descendant of the window with that id, or (id 0) with that text, '&' left out; NULL when
// there is none.
HWND FindDescendant(HWND window, int id, const wchar_t* pszText = nullptr);
// The first visible window of the list that holds a control of that id, or NULL.
HWND FrameHolding(const std::vector<HWND>& windows, int id);
// Sends a click to a button of another thread and returns once its handler has run.
void ClickNow(HWND button);
// Posts button-down and button-up to a window (returns at once).
void PostClick(HWND window);

}  // namespace testing_support
