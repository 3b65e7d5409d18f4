#include "PageHost.h"

PageHost::PageHost(REFCLSID pageClass, IUnknown* pObject) {
    m_hr = ::CoCreateInstance(pageClass, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&m_page));
    if (FAILED(m_hr)) return;
    PROPPAGEINFO info = {};
    info.cb = sizeof(info);
    if (FAILED(m_hr = m_page->SetPageSite(this)) || FAILED(m_hr = m_page->GetPageInfo(&info))) return;
    ::CoTaskMemFree(info.pszTitle);
    ::CoTaskMemFree(info.pszDocString);
    ::CoTaskMemFree(info.pszHelpFile);
    if (FAILED(m_hr = m_page->SetObjects(1, &pObject))) return;
    m_connected = true;
    m_window = ::CreateWindowExW(0, L"Static", L"Page host", WS_POPUP | WS_VISIBLE, 40, 40, info.size.cx,
                                 info.size.cy, nullptr, nullptr, nullptr, nullptr);
    if (!m_window) {
        m_hr = HRESULT_FROM_WIN32(::GetLastError());
        return;
    }
    RECT rect = {0, 0, info.size.cx, info.size.cy};
    if (FAILED(m_hr = m_page->Activate(m_window, &rect, TRUE))) return;
    m_active = true;
    m_hr = m_page->Show(SW_SHOW);
}

PageHost::~PageHost() {
    if (m_page) {
        if (m_active) m_page->Deactivate();
        if (m_connected) m_page->SetObjects(0, nullptr);
        m_page->SetPageSite(nullptr);
        m_page.Reset();
    }
    if (m_window) ::DestroyWindow(m_window);
}

HWND PageHost::Control(int id) const {
    HWND dialog = m_window ? ::GetWindow(m_window, GW_CHILD) : nullptr;
    return dialog ? ::GetDlgItem(dialog, id) : nullptr;
}

STDMETHODIMP PageHost::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPropertyPageSite) {
        *ppv = static_cast<IPropertyPageSite*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP PageHost::OnStatusChange(DWORD dwFlags) {
    if (dwFlags & PROPPAGESTATUS_DIRTY) ++m_dirtyReports;
    return S_OK;
}

STDMETHODIMP PageHost::GetLocaleID(LCID* pLocaleID) {
    if (!pLocaleID) return E_POINTER;
    *pLocaleID = ::GetUserDefaultLCID();
    return S_OK;
}

STDMETHODIMP PageHost::GetPageContainer(IUnknown** ppUnk) {
    if (ppUnk) *ppUnk = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP PageHost::TranslateAccelerator(MSG*) {
    return S_FALSE;
}
