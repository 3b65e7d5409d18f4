#include "CameraPropertyPage.h"

#include <dshow/CFactoryTemplate.h>

#include <cstring>
#include <cwchar>
#include <new>

#include "CameraPageResource.h"

namespace testbed {

CUnknown* CameraPropertyPage::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    CameraPropertyPage* page = new (std::nothrow) CameraPropertyPage(pUnkOuter);
    if (!page && phr) *phr = E_OUTOFMEMORY;
    return page;
}

CameraPropertyPage::CameraPropertyPage(IUnknown* pUnkOuter) : CUnknown(L"Camera page", pUnkOuter) {}

CameraPropertyPage::~CameraPropertyPage() {
    if (m_dialog) ::DestroyWindow(m_dialog);
}

HRESULT STDMETHODCALLTYPE CameraPropertyPage::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IPropertyPage) return GetInterface(static_cast<IPropertyPage*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CameraPropertyPage::SetPageSite(IPropertyPageSite* pPageSite) {
    if (pPageSite && m_site) return E_UNEXPECTED;
    m_site = pPageSite;
    return S_OK;
}

STDMETHODIMP CameraPropertyPage::SetObjects(ULONG cObjects, IUnknown** ppUnk) {
    m_procAmp.Reset();
    if (cObjects == 0) return S_OK;
    if (!ppUnk || !ppUnk[0]) return E_POINTER;
    return ppUnk[0]->QueryInterface(IID_PPV_ARGS(&m_procAmp));
}

STDMETHODIMP CameraPropertyPage::GetPageInfo(PROPPAGEINFO* pPageInfo) {
    if (!pPageInfo) return E_POINTER;
    const size_t bytes = sizeof(kTitle);
    LPOLESTR title = static_cast<LPOLESTR>(::CoTaskMemAlloc(bytes));
    if (!title) return E_OUTOFMEMORY;
    std::memcpy(title, kTitle, bytes);
    // The template is 220 x 80 dialog units.
    const LONG units = ::GetDialogBaseUnits();
    pPageInfo->cb = sizeof(PROPPAGEINFO);
    pPageInfo->pszTitle = title;
    pPageInfo->size.cx = ::MulDiv(220, LOWORD(units), 4);
    pPageInfo->size.cy = ::MulDiv(80, HIWORD(units), 8);
    pPageInfo->pszDocString = nullptr;
    pPageInfo->pszHelpFile = nullptr;
    pPageInfo->dwHelpContext = 0;
    return S_OK;
}

STDMETHODIMP CameraPropertyPage::Activate(HWND hWndParent, LPCRECT pRect, BOOL) {
    if (!pRect) return E_POINTER;
    if (m_dialog) return E_UNEXPECTED;
    m_dialog = ::CreateDialogParamW(g_hInst, MAKEINTRESOURCEW(IDD_CAMERA_PAGE), hWndParent, DialogProc,
                                    reinterpret_cast<LPARAM>(this));
    if (!m_dialog) return HRESULT_FROM_WIN32(::GetLastError());
    m_loading = true;
    ShowProperty(VideoProcAmp_Brightness, IDC_BRIGHTNESS, IDC_BRIGHTNESS_RANGE);
    ShowProperty(VideoProcAmp_Contrast, IDC_CONTRAST, IDC_CONTRAST_RANGE);
    m_loading = false;
    return Move(pRect);
}

STDMETHODIMP CameraPropertyPage::Deactivate() {
    if (!m_dialog) return E_UNEXPECTED;
    ::DestroyWindow(m_dialog);
    m_dialog = nullptr;
    return S_OK;
}

STDMETHODIMP CameraPropertyPage::Show(UINT nCmdShow) {
    if (!m_dialog) return E_UNEXPECTED;
    ::ShowWindow(m_dialog, static_cast<int>(nCmdShow));
    return S_OK;
}

STDMETHODIMP CameraPropertyPage::Move(LPCRECT pRect) {
    if (!pRect) return E_POINTER;
    if (!m_dialog) return E_UNEXPECTED;
    ::MoveWindow(m_dialog, pRect->left, pRect->top, pRect->right - pRect->left, pRect->bottom - pRect->top, TRUE);
    return S_OK;
}

// Changes reach the camera as they are typed, as a camera driver's pages do: nothing waits
// for Apply.
STDMETHODIMP CameraPropertyPage::IsPageDirty() {
    return S_FALSE;
}

STDMETHODIMP CameraPropertyPage::Apply() {
    return S_OK;
}

STDMETHODIMP CameraPropertyPage::Help(LPCOLESTR) {
    return E_NOTIMPL;
}

STDMETHODIMP CameraPropertyPage::TranslateAccelerator(MSG*) {
    return S_FALSE;
}

void CameraPropertyPage::ShowProperty(long property, int editId, int rangeId) {
    long min = 0, max = 0, step = 0, def = 0, caps = 0, value = 0, flags = 0;
    if (!m_procAmp || FAILED(m_procAmp->GetRange(property, &min, &max, &step, &def, &caps)) ||
        FAILED(m_procAmp->Get(property, &value, &flags))) {
        ::EnableWindow(::GetDlgItem(m_dialog, editId), FALSE);
        return;
    }
    ::SetDlgItemInt(m_dialog, editId, static_cast<UINT>(value), TRUE);
    wchar_t range[48];
    _snwprintf(range, 48, L"%ld to %ld", min, max);
    range[47] = 0;
    ::SetDlgItemTextW(m_dialog, rangeId, range);
}

// A field that does not hold a number the camera takes (yet) changes nothing.
void CameraPropertyPage::OnFieldChanged(int editId) {
    if (m_loading || !m_procAmp) return;
    const long property = editId == IDC_BRIGHTNESS ? VideoProcAmp_Brightness : VideoProcAmp_Contrast;
    BOOL translated = FALSE;
    const int value = static_cast<int>(::GetDlgItemInt(m_dialog, editId, &translated, TRUE));
    if (translated) m_procAmp->Set(property, value, VideoProcAmp_Flags_Manual);
}

INT_PTR CALLBACK CameraPropertyPage::DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_INITDIALOG) {
        ::SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        return TRUE;
    }
    CameraPropertyPage* page = reinterpret_cast<CameraPropertyPage*>(::GetWindowLongPtrW(hDlg, DWLP_USER));
    if (page && uMsg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE &&
        (LOWORD(wParam) == IDC_BRIGHTNESS || LOWORD(wParam) == IDC_CONTRAST)) {
        page->OnFieldChanged(LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace testbed
