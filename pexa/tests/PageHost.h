// PageHost: hosts one property page the way a property frame does, on the calling thread: a
// page site, SetPageSite, SetObjects, GetPageInfo, Activate in a visible window of its own,
// Show; Apply when the test says so (Wine 8's OleCreatePropertyFrame never calls a page's
// IsPageDirty or Apply); on destruction Deactivate, SetObjects(0) and SetPageSite(NULL).
// The calling thread must be in a single-threaded apartment and dispatch its messages.
#pragma once
#include <windows.h>
#include <ocidl.h>
#include <wrl/client.h>

class PageHost : public IPropertyPageSite {
public:
    PageHost(REFCLSID pageClass, IUnknown* pObject);
    ~PageHost();
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

    HRESULT Created() const { return m_hr; }
    IPropertyPage* Page() const { return m_page.Get(); }
    // A control of the page's dialog.
    HWND Control(int id) const;
    // PROPPAGESTATUS_DIRTY reports of the page so far.
    int DirtyReports() const { return m_dirtyReports; }

    // IPropertyPageSite
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // lives as long as the host
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP OnStatusChange(DWORD dwFlags) override;
    STDMETHODIMP GetLocaleID(LCID* pLocaleID) override;
    STDMETHODIMP GetPageContainer(IUnknown** ppUnk) override;
    STDMETHODIMP TranslateAccelerator(MSG* pMsg) override;

private:
    HRESULT m_hr = E_FAIL;
    HWND m_window = nullptr;
    Microsoft::WRL::ComPtr<IPropertyPage> m_page;
    bool m_active = false;
    bool m_connected = false;
    int m_dirtyReports = 0;
};
