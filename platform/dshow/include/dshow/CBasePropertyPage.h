// CBasePropertyPage: IPropertyPage for a page built from a dialog template of the module
// (g_hInst). Activate creates the template as a child dialog of the frame's window; the title
// (a string of the module) and the size (the template's, in pixels) are what GetPageInfo
// reports. The page keeps the dirty flag and the page site; the derived page overrides the
// virtual operations:
//   OnConnect(object)  the frame handed the object (SetObjects with one object)
//   OnDisconnect       the frame let it go (SetObjects with none)
//   OnActivate         the dialog exists (after WM_INITDIALOG), before it is moved and shown
//   OnDeactivate       the dialog is about to go
//   OnApplyChanges     Apply while the page is dirty; success clears the flag
//   OnReceiveMessage   every message of the dialog, WM_INITDIALOG included (m_hwnd is set
//                      before it arrives); answers as a dialog procedure does
//
// Threads: the frame's thread (the one that runs OleCreatePropertyFrame or the graph editor's
// user interface) calls every method; the dialog belongs to that thread.
#pragma once
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>
#include <wrl/client.h>

#include "dshow/CUnknown.h"

class CBasePropertyPage : public CUnknown, public IPropertyPage {
public:
    // DialogId: the page's dialog template (child style, no caption); TitleId: its title.
    CBasePropertyPage(const wchar_t* pName, IUnknown* pUnk, int DialogId, int TitleId);
    ~CBasePropertyPage() override;

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPropertyPage
    STDMETHODIMP SetPageSite(IPropertyPageSite* pPageSite) override;
    STDMETHODIMP Activate(HWND hwndParent, LPCRECT prect, BOOL fModal) override;
    STDMETHODIMP Deactivate() override;
    STDMETHODIMP GetPageInfo(LPPROPPAGEINFO pPageInfo) override;
    STDMETHODIMP SetObjects(ULONG cObjects, LPUNKNOWN* ppUnk) override;
    STDMETHODIMP Show(UINT nCmdShow) override;
    STDMETHODIMP Move(LPCRECT prect) override;
    STDMETHODIMP IsPageDirty() override;
    STDMETHODIMP Apply() override;
    STDMETHODIMP Help(LPCOLESTR lpszHelpDir) override;
    STDMETHODIMP TranslateAccelerator(LPMSG lpMsg) override;

    virtual HRESULT OnConnect(IUnknown* pUnknown);
    virtual HRESULT OnDisconnect();
    virtual HRESULT OnActivate();
    virtual HRESULT OnDeactivate();
    virtual HRESULT OnApplyChanges();
    // The default keeps WS_EX_CONTROLPARENT on (Tab must move through the page's controls
    // inside the frame) and handles nothing else.
    virtual INT_PTR OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

protected:
    HWND m_hwnd = nullptr;  // the page's dialog while it exists
    HWND m_Dlg = nullptr;   // the same window (the name the base classes give it)
    Microsoft::WRL::ComPtr<IPropertyPageSite> m_pPageSite;
    BOOL m_bDirty = FALSE;
    BOOL m_bObjectSet = FALSE;  // an object is connected (OnConnect succeeded)
    const int m_DialogId;
    const int m_TitleId;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // The template's size in pixels, measured on a hidden instance of it.
    SIZE DialogSize() const;
};
