#include "NullIPProperties.h"

#include <new>

#include "MediaTypeText.h"
#include "PexaResource.h"
#include "TraceLog.h"
#include "dshow/CFactoryTemplate.h"
#include "dshow/CMediaType.h"
#include "dshow/MediaTypeUtil.h"

using Microsoft::WRL::ComPtr;

namespace {

// The list box's device context with its own font selected, for measuring entries.
class ListDc {
public:
    explicit ListDc(HWND hwndList) : m_hwnd(hwndList), m_hdc(::GetDC(hwndList)) {
        HFONT font = reinterpret_cast<HFONT>(::SendMessageW(hwndList, WM_GETFONT, 0, 0));
        if (m_hdc && font) m_old = ::SelectObject(m_hdc, font);
    }
    ~ListDc() {
        if (!m_hdc) return;
        if (m_old) ::SelectObject(m_hdc, m_old);
        ::ReleaseDC(m_hwnd, m_hdc);
    }
    ListDc(const ListDc&) = delete;
    ListDc& operator=(const ListDc&) = delete;

    int Width(const wchar_t* pszText) const {
        SIZE size = {};
        if (!m_hdc || !::GetTextExtentPoint32W(m_hdc, pszText, lstrlenW(pszText), &size)) return 0;
        return size.cx;
    }

private:
    HWND m_hwnd;
    HDC m_hdc;
    HGDIOBJ m_old = nullptr;
};

}  // namespace

NullIPProperties::NullIPProperties(IUnknown* pUnk)
    : CBasePropertyPage(L"Kavrel Down Scaler Property Page", pUnk, IDD_DOWNSCALER_PAGE, IDS_PAGE_TITLE) {}

CUnknown* NullIPProperties::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    TraceLog("NullIPProperties::CreateInstance[IN]");
    NullIPProperties* pPage = new (std::nothrow) NullIPProperties(pUnkOuter);
    if (!pPage && phr) *phr = E_OUTOFMEMORY;
    TraceLog("NullIPProperties::CreateInstance[OUT]");
    return pPage;
}

HRESULT NullIPProperties::OnConnect(IUnknown* pUnknown) {
    TraceLog("NullIPProperties::OnConnect[IN]");
    if (!pUnknown) {
        TraceLog("NullIPProperties::OnConnect[OUT] E_POINTER");
        return E_POINTER;
    }
    // Nothing is kept unless both interfaces are there.
    ComPtr<INullIPP> ipp;
    ComPtr<IDownScaler> scaler;
    if (FAILED(pUnknown->QueryInterface(IID_PPV_ARGS(&ipp))) || FAILED(pUnknown->QueryInterface(IID_PPV_ARGS(&scaler)))) {
        TraceLog("NullIPProperties::OnConnect[OUT] E_NOINTERFACE");
        return E_NOINTERFACE;
    }
    m_pINullIPP = ipp;
    m_pIDownScaler = scaler;
    const HRESULT hr = m_pINullIPP->get_UpstreamPin(m_pUpstreamPin.ReleaseAndGetAddressOf());
    TraceLog("NullIPProperties::OnConnect[OUT] hr=0x%x", hr);
    return hr;
}

HRESULT NullIPProperties::OnDisconnect() {
    TraceLog("NullIPProperties::OnDisconnect[IN]");
    if (!m_pINullIPP) {
        TraceLog("NullIPProperties::OnDisconnect[OUT] E_UNEXPECTED");
        return E_UNEXPECTED;
    }
    m_pINullIPP.Reset();
    if (!m_pIDownScaler) {
        TraceLog("NullIPProperties::OnDisconnect[OUT] E_UNEXPECTED");
        return E_UNEXPECTED;
    }
    m_pIDownScaler.Reset();
    m_pUpstreamPin.Reset();
    TraceLog("NullIPProperties::OnDisconnect[OUT]");
    return S_OK;
}

INT_PTR NullIPProperties::OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Only the two messages the page handles are traced: the others come by the hundred.
    switch (uMsg) {
    case WM_INITDIALOG:
        TraceLog("NullIPProperties::OnReceiveMessage[IN] WM_INITDIALOG");
        m_hwndList = ::GetDlgItem(hwnd, IDC_MEDIA_TYPE_LIST);
        FillListBox();
        UpdateCropCheckBox();
        TraceLog("NullIPProperties::OnReceiveMessage[OUT]");
        return TRUE;
    case WM_COMMAND:
        TraceLog("NullIPProperties::OnReceiveMessage[IN] WM_COMMAND 0x%x", static_cast<unsigned>(wParam));
        if (HIWORD(wParam) == LBN_SELCHANGE) SetDirty();
        switch (LOWORD(wParam)) {
        case IDC_CROP_IMAGE:
        case IDC_DROP_FRAMES:
            OnCheckBox(LOWORD(wParam));
            break;
        case IDC_CAPTURE_STILL:
            if (m_pIDownScaler) m_pIDownScaler->CaptureStillImage(nullptr, 0, L"C:\\a.bmp");
            break;
        default:
            break;
        }
        TraceLog("NullIPProperties::OnReceiveMessage[OUT]");
        return TRUE;
    default:
        return CBasePropertyPage::OnReceiveMessage(hwnd, uMsg, wParam, lParam);
    }
}

void NullIPProperties::OnCheckBox(int id) {
    const BOOL bChecked = ::IsDlgButtonChecked(m_Dlg, id) == BST_CHECKED;
    if (m_pIDownScaler) {
        if (id == IDC_CROP_IMAGE)
            m_pIDownScaler->put_CropImage(bChecked);
        else
            m_pIDownScaler->put_DropFrames(bChecked);
    }
    SetDirty();
}

void NullIPProperties::SetDirty() {
    TraceLog("NullIPProperties::SetDirty[IN]");
    m_bDirty = TRUE;
    if (m_pPageSite) m_pPageSite->OnStatusChange(PROPPAGESTATUS_DIRTY);
    TraceLog("NullIPProperties::SetDirty[OUT]");
}

void NullIPProperties::UpdateCropCheckBox() {
    TraceLog("NullIPProperties::UpdateCropCheckBox[IN]");
    boolean bCrop = 0;
    if (m_pIDownScaler && FAILED(m_pIDownScaler->get_CropImage(&bCrop))) bCrop = 0;
    ::CheckDlgButton(m_Dlg, IDC_CROP_IMAGE, bCrop ? BST_CHECKED : BST_UNCHECKED);
    TraceLog("NullIPProperties::UpdateCropCheckBox[OUT]");
}

void NullIPProperties::FillListBox() {
    TraceLog("NullIPProperties::FillListBox[IN]");
    CMediaType* pPreferred = nullptr;
    if (m_pINullIPP && FAILED(m_pINullIPP->get_MediaType(&pPreferred))) pPreferred = nullptr;
    m_nListIndex = 0;

    wchar_t szText[200];
    if (::LoadStringW(g_hInst, IDS_ANY_MEDIA_TYPE, szText, 200) <= 0) szText[0] = 0;
    ::SendMessageW(m_hwndList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szText));
    if (!m_pUpstreamPin) {
        TraceLog("NullIPProperties::FillListBox[OUT] no upstream pin");
        return;
    }

    ComPtr<IEnumMediaTypes> types;
    if (SUCCEEDED(m_pUpstreamPin->EnumMediaTypes(&types)) && types) {
        ListDc dc(m_hwndList);
        int widest = 0;
        int number = 0;
        UniqueMediaType pmt;
        ULONG fetched = 0;
        while (types->Next(1, pmt.Receive(), &fetched) == S_OK) {
            if (fetched != 1 || !pmt) continue;  // an empty slot
            ++number;
            MediaTypeAsText(pmt.Get(), szText, 200, L" - ", L" - ", L"");
            if (pPreferred && MediaTypesEqual(*pPreferred, *pmt.Get())) m_nListIndex = number;
            const int width = dc.Width(szText);
            if (width > widest) widest = width;
            ::SendMessageW(m_hwndList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szText));
        }
        ::SendMessageW(m_hwndList, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest), 0);
        ::SendMessageW(m_hwndList, LB_SETCURSEL, static_cast<WPARAM>(m_nListIndex), 0);
    }

    FILTER_STATE state = State_Stopped;
    if (m_pINullIPP && FAILED(m_pINullIPP->get_State(&state))) state = State_Stopped;
    ::EnableWindow(m_hwndList, state != State_Running);
    TraceLog("NullIPProperties::FillListBox[OUT] m_nListIndex=%d", m_nListIndex);
}

HRESULT NullIPProperties::OnActivate() {
    TraceLog("NullIPProperties::OnActivate[IN]");
    ::SendMessageW(m_hwndList, LB_SETCURSEL, static_cast<WPARAM>(m_nListIndex), 0);
    TraceLog("NullIPProperties::OnActivate[OUT]");
    return S_OK;
}

HRESULT NullIPProperties::OnApplyChanges() {
    TraceLog("NullIPProperties::OnApplyChanges[IN]");
    LRESULT selected = ::SendMessageW(m_hwndList, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) selected = 0;
    m_bDirty = FALSE;
    if (!m_pINullIPP) {
        TraceLog("NullIPProperties::OnApplyChanges[OUT] E_UNEXPECTED");
        return E_UNEXPECTED;
    }

    if (selected == 0) {
        m_pINullIPP->put_MediaType(nullptr);  // no preference
        m_nListIndex = 0;
        TraceLog("NullIPProperties::OnApplyChanges[OUT]");
        return S_OK;
    }

    ComPtr<IEnumMediaTypes> types;
    HRESULT hr = m_pUpstreamPin ? m_pUpstreamPin->EnumMediaTypes(&types) : E_UNEXPECTED;
    if (FAILED(hr) || !types) {
        TraceLog("NullIPProperties::OnApplyChanges[OUT] EnumMediaTypes hr=0x%x", hr);
        return FAILED(hr) ? hr : E_UNEXPECTED;
    }
    UniqueMediaType pmt;
    ULONG fetched = 0;
    if (selected > 1) types->Skip(static_cast<ULONG>(selected - 1));
    if (types->Next(1, pmt.Receive(), &fetched) != S_OK || fetched != 1 || !pmt) {
        TraceLog("NullIPProperties::OnApplyChanges[OUT] E_UNEXPECTED");
        return E_UNEXPECTED;
    }
    CMediaType mt;
    hr = mt.Set(*pmt.Get());
    pmt.Reset();
    if (SUCCEEDED(hr)) hr = m_pINullIPP->put_MediaType(&mt);
    if (SUCCEEDED(hr)) m_nListIndex = static_cast<int>(selected);
    TraceLog("NullIPProperties::OnApplyChanges[OUT] put_MediaType hr=0x%x", hr);
    return S_OK;
}
