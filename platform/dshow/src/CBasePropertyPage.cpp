#include "dshow/CBasePropertyPage.h"

#include <cstring>

#include "dshow/CFactoryTemplate.h"

namespace {

INT_PTR CALLBACK MeasuringProc(HWND, UINT uMsg, WPARAM, LPARAM) {
    return uMsg == WM_INITDIALOG ? TRUE : FALSE;
}

// A task-memory copy of the text for the caller to free.
LPOLESTR TaskCopy(const wchar_t* pszText, size_t cch) {
    LPOLESTR p = static_cast<LPOLESTR>(::CoTaskMemAlloc((cch + 1) * sizeof(wchar_t)));
    if (!p) return nullptr;
    std::memcpy(p, pszText, cch * sizeof(wchar_t));
    p[cch] = 0;
    return p;
}

}  // namespace

CBasePropertyPage::CBasePropertyPage(const wchar_t* pName, IUnknown* pUnk, int DialogId, int TitleId)
    : CUnknown(pName, pUnk), m_DialogId(DialogId), m_TitleId(TitleId) {}

CBasePropertyPage::~CBasePropertyPage() {
    if (m_hwnd) ::DestroyWindow(m_hwnd);
}

HRESULT STDMETHODCALLTYPE CBasePropertyPage::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IPropertyPage) return GetInterface(static_cast<IPropertyPage*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CBasePropertyPage::SetPageSite(IPropertyPageSite* pPageSite) {
    if (pPageSite) {
        if (m_pPageSite) return E_UNEXPECTED;
        m_pPageSite = pPageSite;
    } else {
        if (!m_pPageSite) return E_UNEXPECTED;
        m_pPageSite.Reset();
    }
    return S_OK;
}

SIZE CBasePropertyPage::DialogSize() const {
    SIZE size = {0, 0};
    // A child template needs a parent; the desktop serves, and the window is never shown.
    HWND hwnd = ::CreateDialogParamW(g_hInst, MAKEINTRESOURCEW(m_DialogId), ::GetDesktopWindow(), MeasuringProc, 0);
    if (!hwnd) return size;
    RECT rc = {};
    ::GetWindowRect(hwnd, &rc);
    size.cx = rc.right - rc.left;
    size.cy = rc.bottom - rc.top;
    ::DestroyWindow(hwnd);
    return size;
}

STDMETHODIMP CBasePropertyPage::GetPageInfo(LPPROPPAGEINFO pPageInfo) {
    if (!pPageInfo) return E_POINTER;
    const wchar_t* pszTitle = nullptr;
    // With 0 as its size LoadStringW hands out the resource's own read-only text.
    const int cch = ::LoadStringW(g_hInst, static_cast<UINT>(m_TitleId), reinterpret_cast<LPWSTR>(&pszTitle), 0);
    LPOLESTR title = TaskCopy(cch > 0 && pszTitle ? pszTitle : L"", cch > 0 && pszTitle ? static_cast<size_t>(cch) : 0);
    if (!title) return E_OUTOFMEMORY;
    pPageInfo->cb = sizeof(PROPPAGEINFO);
    pPageInfo->pszTitle = title;
    pPageInfo->size = DialogSize();
    pPageInfo->pszDocString = nullptr;
    pPageInfo->pszHelpFile = nullptr;
    pPageInfo->dwHelpContext = 0;
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::SetObjects(ULONG cObjects, LPUNKNOWN* ppUnk) {
    if (cObjects == 1) {
        if (!ppUnk || !ppUnk[0]) return E_POINTER;
        const HRESULT hr = OnConnect(ppUnk[0]);
        m_bObjectSet = SUCCEEDED(hr);
        return hr;
    }
    if (cObjects == 0) {
        m_bObjectSet = FALSE;
        return OnDisconnect();
    }
    return E_UNEXPECTED;  // the page edits one object
}

STDMETHODIMP CBasePropertyPage::Activate(HWND hwndParent, LPCRECT prect, BOOL) {
    if (!prect) return E_POINTER;
    if (m_hwnd) return E_UNEXPECTED;
    HWND hwnd = ::CreateDialogParamW(g_hInst, MAKEINTRESOURCEW(m_DialogId), hwndParent, DialogProc,
                                     reinterpret_cast<LPARAM>(this));
    if (!hwnd) {
        const DWORD err = ::GetLastError();
        return err ? HRESULT_FROM_WIN32(err) : E_FAIL;
    }
    m_hwnd = m_Dlg = hwnd;
    OnActivate();
    const HRESULT hr = Move(prect);
    if (FAILED(hr)) return hr;
    return Show(SW_SHOWNORMAL);
}

STDMETHODIMP CBasePropertyPage::Deactivate() {
    if (!m_hwnd) return E_UNEXPECTED;
    OnDeactivate();
    HWND hwnd = m_hwnd;
    m_hwnd = m_Dlg = nullptr;
    ::DestroyWindow(hwnd);
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::Show(UINT nCmdShow) {
    if (!m_hwnd) return E_UNEXPECTED;
    if (nCmdShow != SW_SHOW && nCmdShow != SW_SHOWNORMAL && nCmdShow != SW_HIDE) return E_INVALIDARG;
    ::ShowWindow(m_hwnd, static_cast<int>(nCmdShow));
    ::InvalidateRect(m_hwnd, nullptr, TRUE);
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::Move(LPCRECT prect) {
    if (!prect) return E_POINTER;
    if (!m_hwnd) return E_UNEXPECTED;
    ::MoveWindow(m_hwnd, prect->left, prect->top, prect->right - prect->left, prect->bottom - prect->top, TRUE);
    return S_OK;
}

STDMETHODIMP CBasePropertyPage::IsPageDirty() {
    return m_bDirty ? S_OK : S_FALSE;
}

STDMETHODIMP CBasePropertyPage::Apply() {
    if (!m_bObjectSet || !m_pPageSite) return E_UNEXPECTED;
    if (!m_bDirty) return S_OK;
    const HRESULT hr = OnApplyChanges();
    if (SUCCEEDED(hr)) m_bDirty = FALSE;
    return hr;
}

STDMETHODIMP CBasePropertyPage::Help(LPCOLESTR) {
    return E_NOTIMPL;
}

STDMETHODIMP CBasePropertyPage::TranslateAccelerator(LPMSG) {
    return S_FALSE;  // the frame's own dialog navigation serves the page
}

HRESULT CBasePropertyPage::OnConnect(IUnknown*) {
    return S_OK;
}

HRESULT CBasePropertyPage::OnDisconnect() {
    return S_OK;
}

HRESULT CBasePropertyPage::OnActivate() {
    return S_OK;
}

HRESULT CBasePropertyPage::OnDeactivate() {
    return S_OK;
}

HRESULT CBasePropertyPage::OnApplyChanges() {
    return S_OK;
}

INT_PTR CBasePropertyPage::OnReceiveMessage(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Frames clear the page's WS_EX_CONTROLPARENT, which leaves Tab stuck on the frame's
    // buttons; keep it.
    if (uMsg == WM_STYLECHANGING && wParam == static_cast<WPARAM>(GWL_EXSTYLE)) {
        reinterpret_cast<STYLESTRUCT*>(lParam)->styleNew |= WS_EX_CONTROLPARENT;
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK CBasePropertyPage::DialogProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CBasePropertyPage* pPage = nullptr;
    if (uMsg == WM_INITDIALOG) {
        pPage = reinterpret_cast<CBasePropertyPage*>(lParam);
        ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        if (pPage) pPage->m_hwnd = pPage->m_Dlg = hwnd;
    } else {
        pPage = reinterpret_cast<CBasePropertyPage*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    if (!pPage) return FALSE;
    const INT_PTR result = pPage->OnReceiveMessage(hwnd, uMsg, wParam, lParam);
    // A frame that destroys its windows without Deactivate must not leave us a stale handle.
    if (uMsg == WM_NCDESTROY && pPage->m_hwnd == hwnd) {
        pPage->m_hwnd = pPage->m_Dlg = nullptr;
        ::SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    }
    return result;
}
