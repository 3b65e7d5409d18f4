#include "PropertyFrame.h"

#include <ocidl.h>
#include <olectl.h>

#include <win/ComInit.h>

namespace pexatest {

namespace {

const DWORD kWaitMs = 20000;  // upper bound of every wait; the waits end on their condition

struct Search {
    int id = 0;
    const wchar_t* text = nullptr;
    HWND found = nullptr;
};

BOOL CALLBACK FindChild(HWND window, LPARAM param) {
    Search* search = reinterpret_cast<Search*>(param);
    if (search->id && ::GetDlgCtrlID(window) == search->id) {
        search->found = window;
        return FALSE;
    }
    if (search->text) {
        wchar_t text[64] = {};
        ::GetWindowTextW(window, text, 64);
        std::wstring plain;
        for (const wchar_t* c = text; *c; ++c)
            if (*c != L'&') plain += *c;
        if (_wcsicmp(plain.c_str(), search->text) == 0) {
            search->found = window;
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CALLBACK FindFrame(HWND window, LPARAM param) {
    if (!::IsWindowVisible(window)) return TRUE;
    Search* search = reinterpret_cast<Search*>(param);
    Search inner;
    inner.id = search->id;
    ::EnumChildWindows(window, FindChild, reinterpret_cast<LPARAM>(&inner));
    if (inner.found) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

PropertyFrame::PropertyFrame(IUnknown* pObject) : m_thread([this, pObject] { Run(pObject); }) {
    while (m_threadId == 0) ::Sleep(5);
}

PropertyFrame::~PropertyFrame() {
    if (!m_done && m_frame) Cancel();
    if (m_thread.joinable()) m_thread.join();
}

void PropertyFrame::Run(IUnknown* pObject) {
    win::ComInit com(COINIT_APARTMENTTHREADED);
    m_threadId = ::GetCurrentThreadId();
    Microsoft::WRL::ComPtr<ISpecifyPropertyPages> specify;
    CAUUID pages = {};
    if (!pObject || FAILED(pObject->QueryInterface(IID_PPV_ARGS(&specify))) || specify->GetPages(&pages) != S_OK) {
        m_result = E_FAIL;
    } else {
        m_result = ::OleCreatePropertyFrame(nullptr, 30, 30, L"Down Scaler", 1, &pObject, pages.cElems, pages.pElems,
                                            0, 0, nullptr);
        ::CoTaskMemFree(pages.pElems);
    }
    m_done = true;
}

HWND PropertyFrame::WaitForControl(int id) {
    const ULONGLONG end = ::GetTickCount64() + kWaitMs;
    while (!m_done && ::GetTickCount64() < end) {
        Search search;
        search.id = id;
        ::EnumThreadWindows(m_threadId, FindFrame, reinterpret_cast<LPARAM>(&search));
        if (search.found) return m_frame = search.found;
        ::Sleep(20);
    }
    return nullptr;
}

HWND PropertyFrame::Control(int id) const {
    Search search;
    search.id = id;
    if (m_frame) ::EnumChildWindows(m_frame, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND PropertyFrame::Button(const wchar_t* pszText) const {
    Search search;
    search.text = pszText;
    if (m_frame) ::EnumChildWindows(m_frame, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool PropertyFrame::Cancel() {
    HWND cancel = Button(L"Cancel");
    if (!cancel) return false;
    PostClick(cancel);
    return WaitClosed(kWaitMs);
}

bool PropertyFrame::WaitClosed(DWORD timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!m_done && ::GetTickCount64() < end) ::Sleep(20);
    if (m_done && m_thread.joinable()) m_thread.join();
    return m_done;
}

void ClickNow(HWND button) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, kWaitMs, &result);
}

void PostClick(HWND window) {
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

MessageBoxCloser::MessageBoxCloser(const wchar_t* pszCaption)
    : m_caption(pszCaption), m_thread([this] {
          const ULONGLONG end = ::GetTickCount64() + kWaitMs;
          while (!m_stop && ::GetTickCount64() < end) {
              HWND box = ::FindWindowW(L"#32770", m_caption.c_str());
              if (box) {
                  wchar_t text[256] = {};
                  ::GetDlgItemTextW(box, 0xFFFF, text, 256);  // the message's static control
                  m_text = text;
                  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                  return;
              }
              ::Sleep(20);
          }
      }) {}

MessageBoxCloser::~MessageBoxCloser() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

std::wstring MessageBoxCloser::Text() {
    if (m_thread.joinable()) m_thread.join();
    return m_text;
}

}  // namespace pexatest
