// CameraPropertyPage: the camera's own property page, shown in OleCreatePropertyFrame for the
// page class ISpecifyPropertyPages names: brightness and contrast of its video processing
// amplifier, written to the camera as they are typed.
// Threads: the frame's thread (the one that called OleCreatePropertyFrame) calls everything.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <ocidl.h>
#include <wrl/client.h>

#include <dshow/CUnknown.h>

namespace testbed {

class CameraPropertyPage : public CUnknown, public IPropertyPage {
public:
    static constexpr wchar_t kTitle[] = L"Camera";

    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPropertyPage
    STDMETHODIMP SetPageSite(IPropertyPageSite* pPageSite) override;
    STDMETHODIMP Activate(HWND hWndParent, LPCRECT pRect, BOOL bModal) override;
    STDMETHODIMP Deactivate() override;
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* pPageInfo) override;
    STDMETHODIMP SetObjects(ULONG cObjects, IUnknown** ppUnk) override;
    STDMETHODIMP Show(UINT nCmdShow) override;
    STDMETHODIMP Move(LPCRECT pRect) override;
    STDMETHODIMP IsPageDirty() override;
    STDMETHODIMP Apply() override;
    STDMETHODIMP Help(LPCOLESTR pszHelpDir) override;
    STDMETHODIMP TranslateAccelerator(MSG* pMsg) override;

private:
    explicit CameraPropertyPage(IUnknown* pUnkOuter);
    ~CameraPropertyPage() override;

    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void ShowProperty(long property, int editId, int rangeId);
    void OnFieldChanged(int editId);

    Microsoft::WRL::ComPtr<IPropertyPageSite> m_site;
    Microsoft::WRL::ComPtr<IAMVideoProcAmp> m_procAmp;
    HWND m_dialog = nullptr;
    bool m_loading = false;  // the page fills its own fields: not a change
};

}  // namespace testbed
