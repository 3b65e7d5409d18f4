#include "PropertyFrame.h"

#include <ocidl.h>
#include <olectl.h>

#include <win/ComInit.h>

namespace testing_support {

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

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

}  // namespace

HWND FindDescendant(HWND window, int id, const wchar_t* pszText) {
    Search search;
    search.id = id;
    search.text = pszText;
    if (window) ::EnumChildWindows(window, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FrameHolding(const std::vector<HWND>& windows, int id) {
    for (HWND window : windows)
        if (::IsWindowVisible(window) && FindDescendant(window, id)) return window;
    return nullptr;
}

void ClickNow(HWND button) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, kWaitMs, &result);
}

void PostClick(HWND window) {
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

PropertyFrame::PropertyFrame(std::function<Microsoft::WRL::ComPtr<IUnknown>()> makeObject, const wchar_t* pszCaption)
    : m_caption(pszCaption ? pszCaption : L""),
      m_hasCaption(pszCaption != nullptr),
      m_thread([this, makeObject] { Run(makeObject); }) {
    while (m_threadId == 0) ::Sleep(5);
}

PropertyFrame::PropertyFrame(IUnknown* pObject, const wchar_t* pszCaption)
    : PropertyFrame([pObject] { return Microsoft::WRL::ComPtr<IUnknown>(pObject); }, pszCaption) {}

PropertyFrame::~PropertyFrame() {
    if (!m_done && m_frame) Cancel();
    if (m_thread.joinable()) m_thread.join();
}

void PropertyFrame::Run(const std::function<Microsoft::WRL::ComPtr<IUnknown>()>& makeObject) {
    win::ComInit com(COINIT_APARTMENTTHREADED);
    Microsoft::WRL::ComPtr<IUnknown> object = makeObject();
    m_threadId = ::GetCurrentThreadId();
    Microsoft::WRL::ComPtr<ISpecifyPropertyPages> specify;
    CAUUID pages = {};
    if (!object || FAILED(object.As(&specify)) || specify->GetPages(&pages) != S_OK) {
        m_result = E_FAIL;
    } else {
        IUnknown* objects[] = {object.Get()};
        m_result = ::OleCreatePropertyFrame(nullptr, 30, 30, m_hasCaption ? m_caption.c_str() : nullptr, 1, objects,
                                            pages.cElems, pages.pElems, 0, 0, nullptr);
        ::CoTaskMemFree(pages.pElems);
    }
    m_done = true;
}

HWND PropertyFrame::WaitForControl(int id) {
    const ULONGLONG end = ::GetTickCount64() + kWaitMs;
    while (!m_done && ::GetTickCount64() < end) {
        std::vector<HWND> windows;
        ::EnumThreadWindows(m_threadId, CollectWindow, reinterpret_cast<LPARAM>(&windows));
        if (HWND frame = FrameHolding(windows, id)) return m_frame = frame;
        ::Sleep(20);
    }
    return nullptr;
}

HWND PropertyFrame::Control(int id) const {
    return FindDescendant(m_frame, id);
}

HWND PropertyFrame::Button(const wchar_t* pszText) const {
    return FindDescendant(m_frame, 0, pszText);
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

}  // namespace testing_support
