// Finding the notebook's camera among the video input devices by the USB ids in its device
// path, recording its module kind, binding its capture filter for each graph build, and
// looking for a native 1280x720 format.
#include <algorithm>

#include <win/Variant.h>

#include "CameraMatch.h"
#include "CorvaselDlg.h"
#include "TraceLog.h"
#include "TraceScope.h"

using Microsoft::WRL::ComPtr;

namespace {

// Reads a text property of a device's property bag; false when it is missing or not text.
bool ReadBagText(IPropertyBag* pBag, LPCOLESTR pszName, CString& strValue) {
    win::Variant var;
    VARIANT* pVar = var.Receive();
    pVar->vt = VT_BSTR;
    if (FAILED(pBag->Read(pszName, pVar, nullptr)) || !var.IsBstr()) return false;
    strValue = var.Bstr();
    return true;
}

// The video input category's monikers in the system enumerator's order; NULL when there is no
// enumerator or the category is empty.
ComPtr<IEnumMoniker> EnumVideoInputDevices(DWORD dwClsContext) {
    ComPtr<ICreateDevEnum> devEnum;
    if (FAILED(::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, dwClsContext, IID_PPV_ARGS(&devEnum))) || !devEnum)
        return nullptr;
    ComPtr<IEnumMoniker> monikers;
    // S_FALSE: an empty category, no enumerator.
    if (devEnum->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &monikers, 0) != S_OK) return nullptr;
    return monikers;   // null when the enumerator gave none
}

}  // namespace

// The next device of the walk that has a friendly name and whose upper-cased device path
// names a supported camera (the module flags are set on the way); false at the end.
bool CCorvaselDlg::NextSupportedCamera(IEnumMoniker* pMonikers, ComPtr<IMoniker>& moniker, CString& strPath) {
    while (pMonikers->Next(1, moniker.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        ComPtr<IPropertyBag> bag;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag)))) continue;
        CString strName;
        if (!ReadBagText(bag.Get(), L"FriendlyName", strName)) continue;
        if (!ReadBagText(bag.Get(), L"DevicePath", strPath)) continue;
        strPath.MakeUpper();
        if (chkDeviceIdProceed(strPath)) return true;
    }
    return false;
}

bool CCorvaselDlg::FindSupportedCamera() {
    ComPtr<IEnumMoniker> monikers = EnumVideoInputDevices(CLSCTX_ALL);
    if (!monikers) return false;
    monikers->Reset();
    ComPtr<IMoniker> moniker;
    CString strPath;
    if (!NextSupportedCamera(monikers.Get(), moniker, strPath)) return false;
    setSubKeySettingPath(strPath);
    return true;
}

void CCorvaselDlg::FindCaptureFilter(IBaseFilter** ppFilter) {
    if (!ppFilter) return;
    *ppFilter = nullptr;
    ComPtr<IEnumMoniker> monikers = EnumVideoInputDevices(CLSCTX_ALL);
    if (!monikers) return;
    monikers->Reset();
    ComPtr<IMoniker> moniker;
    CString strPath;
    while (NextSupportedCamera(monikers.Get(), moniker, strPath)) {
        // A supported device that cannot be bound gives the next one its turn.
        if (SUCCEEDED(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(ppFilter))) &&
            *ppFilter)
            return;
        *ppFilter = nullptr;
    }
}

bool CCorvaselDlg::chkDeviceIdProceed(CString& strDevicePath) {
    const glimmora::SupportedCamera* pCamera = FindSupportedCameraId(strDevicePath);
    if (!pCamera) return false;
    if (pCamera->moduleTag)
        TraceLog("CCorvaselDlg::chkDeviceIdProceed FOUND!!! ==> %S [%S]", pCamera->vendorLibrary, pCamera->moduleTag);
    else
        TraceLog("CCorvaselDlg::chkDeviceIdProceed FOUND!!! ==> %S", pCamera->vendorLibrary);
    m_bVGAModule = pCamera->moduleKind == glimmora::ModuleKind::Vga;
    m_bMjpgModule = pCamera->moduleKind == glimmora::ModuleKind::Mjpg;
    return true;
}

HRESULT CCorvaselDlg::CheckResolution(IAMStreamConfig* pConfig) {
    const TraceScope trace("CCorvaselDlg::CheckResolution");
    if (pConfig) {
        int nCount = 0, nSize = 0;
        if (SUCCEEDED(pConfig->GetNumberOfCapabilities(&nCount, &nSize)) && nSize > 0) {
            // Never smaller than the block GetStreamCaps fills, whatever size the camera names.
            std::vector<BYTE> caps(std::max(static_cast<size_t>(nSize), sizeof(VIDEO_STREAM_CONFIG_CAPS)));
            for (int i = 0; i < nCount; ++i) {
                AM_MEDIA_TYPE* pmt = nullptr;
                if (FAILED(pConfig->GetStreamCaps(i, &pmt, caps.data())) || !pmt) continue;
                CString strSize;
                if (pmt->pbFormat && pmt->cbFormat >= sizeof(VIDEOINFOHEADER)) {
                    const auto* pVih = reinterpret_cast<const VIDEOINFOHEADER*>(pmt->pbFormat);
                    strSize = CapabilitySizeText(pVih->bmiHeader.biWidth, pVih->bmiHeader.biHeight);
                }
                if (pmt->pbFormat) ::CoTaskMemFree(pmt->pbFormat);
                if (pmt->pUnk) pmt->pUnk->Release();
                ::CoTaskMemFree(pmt);
                if (IsNative1280x720(strSize)) m_bDeviceHasSSVGA = true;
            }
        }
    }
    TraceLog("CCorvaselDlg::CheckResolution m_bDeviceHasSSVGA (1280x720)=%d", m_bDeviceHasSSVGA ? 1 : 0);
    return S_OK;
}
