// The camera's picture settings, kept per camera under HKEY_CURRENT_USER and given back to the
// camera at each start; the power-line frequency derived once from the locale through
// glint_a.dll; the camera driver's own property pages.

#include "CRegistryStore.h"
#include "CorvaselDlg.h"
#include "SettingsKeyPath.h"

#include <sdk/vidcap.h>
#include <win/UniqueModule.h>
#include "TraceLog.h"
#include "TraceScope.h"

using Microsoft::WRL::ComPtr;

namespace {

struct PictureProperty {
    long lProperty;   // VideoProcAmpProperty
    LPCWSTR lpszName;
};

// Kept in this order; gain (9) is handled apart, since not every camera has it.
const PictureProperty kProperties[] = {
    {VideoProcAmp_Brightness, L"Brightness"}, {VideoProcAmp_Contrast, L"Contrast"},
    {VideoProcAmp_Hue, L"Hue"},               {VideoProcAmp_Saturation, L"Saturation"},
    {VideoProcAmp_Sharpness, L"Sharpness"},   {VideoProcAmp_Gamma, L"Gamma"},
    {VideoProcAmp_BacklightCompensation, L"BackLight"},
};
const PictureProperty kGain = {VideoProcAmp_Gain, L"Gain"};
const long kPowerLineFrequencyProperty = 13;
const WCHAR kPowerLineFrequencyName[] = L"PowerlineFrequency";
const int kFrequencyUndetermined = -1;
const long kFlagsManual = VideoProcAmp_Flags_Manual;
const long kFlagsAuto = VideoProcAmp_Flags_Auto;

typedef BOOL(__cdecl* PFN_GetAreaCodeFrequency)(int* pFrequency);

// The camera's video-processing node object, when the camera has a topology whose processing
// node is not node 0. Whether it had a topology goes to *pbHasTopology.
ComPtr<IVideoProcAmp> ProcessingNode(IBaseFilter* pCapture, bool* pbHasTopology) {
    const TraceScope trace("ProcessingNode");
    *pbHasTopology = false;
    ComPtr<IKsTopologyInfo> topology;
    if (!pCapture || FAILED(pCapture->QueryInterface(IID_IKsTopologyInfo, reinterpret_cast<void**>(topology.GetAddressOf()))))
        return nullptr;
    *pbHasTopology = true;
    DWORD nNodes = 0;
    if (FAILED(topology->get_NumNodes(&nNodes))) return nullptr;
    for (DWORD i = 0; i < nNodes; ++i) {
        GUID type = GUID_NULL;
        if (FAILED(topology->get_NodeType(i, &type)) || type != KSNODETYPE_VIDEO_PROCESSING) continue;
        ComPtr<IVideoProcAmp> node;
        // A processing node at index 0 is never opened.
        if (i != 0) topology->CreateNodeInstance(i, IID_IVideoProcAmp, reinterpret_cast<void**>(node.GetAddressOf()));
        return node;
    }
    return nullptr;
}

}  // namespace

bool CCorvaselDlg::setSubKeySettingPath(CString strDevicePath) {
    const TraceScope trace("CCorvaselDlg::setSubKeySettingPath");
    TraceLogW(L"CCorvaselDlg::setSubKeySettingPath DevicePath=%s", (LPCWSTR)strDevicePath);
    // A path that names no key of its own leaves the camera without one: nothing is then read
    // or written (never the shared root, never a key cut short that could be another camera's).
    const CString strKey = SettingsKeyPath(strDevicePath);
    if (strKey.IsEmpty()) TraceLog("CCorvaselDlg::setSubKeySettingPath[ERROR] no settings key for this device path");
    ::lstrcpynW(m_szSubKey, strKey, static_cast<int>(sizeof(m_szSubKey) / sizeof(m_szSubKey[0])));
    return true;
}

bool CCorvaselDlg::OpenSettingsKey(CRegistryStore& store) {
    const TraceScope trace("CCorvaselDlg::OpenSettingsKey");
    if (m_szSubKey[0] == L'\0') return false;
    store.SetRootKey(HKEY_CURRENT_USER);
    return store.SetKey(m_szSubKey, TRUE) != FALSE;
}

bool CCorvaselDlg::SaveDefaultImageSetting() {
    const TraceScope trace("CCorvaselDlg::SaveDefaultImageSetting");
    CRegistryStore store;
    if (!OpenSettingsKey(store)) return false;
    store.WriteBinaryInt(kPowerLineFrequencyName, kFrequencyUndetermined);
    ComPtr<IAMVideoProcAmp> procAmp;
    if (!m_pVideoCapture || FAILED(m_pVideoCapture.As(&procAmp))) return false;
    for (const PictureProperty& p : kProperties) {
        // A property whose range cannot be read is stored as 0.
        long lMin = 0, lMax = 0, lStep = 0, lDefault = 0, lCaps = 0;
        if (FAILED(procAmp->GetRange(p.lProperty, &lMin, &lMax, &lStep, &lDefault, &lCaps))) lDefault = 0;
        store.WriteBinaryInt(p.lpszName, lDefault);
    }
    long lMin, lMax, lStep, lDefault, lCaps;
    if (SUCCEEDED(procAmp->GetRange(kGain.lProperty, &lMin, &lMax, &lStep, &lDefault, &lCaps)))
        store.WriteBinaryInt(kGain.lpszName, lDefault);
    return true;
}

void CCorvaselDlg::PowerLineFrequency() {
    const TraceScope trace("CCorvaselDlg::PowerLineFrequency");
    const CString strLibrary = m_strAppDir + L"glint_a.dll";
    TraceLogW(L"CCorvaselDlg::PowerLineFrequency pFileName=%s", (LPCWSTR)strLibrary);
    CRegistryStore store;
    const bool bKey = OpenSettingsKey(store);
    // A frequency that cannot be read (no key, no value, not 4 bytes) is still undetermined:
    // it is derived again rather than applied as 0, which would switch the camera's flicker
    // compensation off.
    int nFrequency = bKey ? store.ReadInt(kPowerLineFrequencyName, kFrequencyUndetermined) : kFrequencyUndetermined;
    TraceLog("CCorvaselDlg::PowerLineFrequency nPowerLineFrequency=%d (From Registry!!!)", nFrequency);

    if (nFrequency == kFrequencyUndetermined) {
        // A damaged file must not stop the start-up with the system's error box.
        DWORD dwOldMode = 0;
        const BOOL bModeSet = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &dwOldMode);
        win::UniqueModule library(::LoadLibraryW(strLibrary));
        if (bModeSet) ::SetThreadErrorMode(dwOldMode, nullptr);
        auto pfn = library ? reinterpret_cast<PFN_GetAreaCodeFrequency>(::GetProcAddress(library.Get(), "GetAreaCodeFrequency"))
                           : nullptr;
        int nDerived = kFrequencyUndetermined;
        if (pfn && (pfn(&nDerived) & 0xFF) != 0) {
            nFrequency = nDerived;
            TraceLog("CCorvaselDlg::PowerLineFrequency nPowerLineFrequency=%d (From glint_a.dll!!!)", nFrequency);
            if (bKey) store.WriteDword(kPowerLineFrequencyName, static_cast<DWORD>(nFrequency));
        }
    }

    bool bHasTopology = false;
    ComPtr<IVideoProcAmp> node = ProcessingNode(m_pVideoCapture.Get(), &bHasTopology);
    if (bHasTopology) {
        if (node) node->put_PowerlineFrequency(nFrequency, kFlagsManual);
        return;
    }
    // Without a topology the frequency goes through the camera's own property 13. This is the
    // camera of the preview graph: the first video input device could be another camera.
    ComPtr<IAMVideoProcAmp> procAmp;
    long lMin, lMax, lStep, lDefault, lCaps;
    if (m_pVideoCapture && SUCCEEDED(m_pVideoCapture.As(&procAmp)) &&
        SUCCEEDED(procAmp->GetRange(kPowerLineFrequencyProperty, &lMin, &lMax, &lStep, &lDefault, &lCaps)))
        procAmp->Set(kPowerLineFrequencyProperty, nFrequency, kFlagsAuto);
}

void CCorvaselDlg::LoadImageSetting() {
    TraceScope trace("CCorvaselDlg::LoadImageSetting [IN!!!]", "CCorvaselDlg::LoadImageSetting [OUT!!!]");
    ComPtr<IAMVideoProcAmp> procAmp;
    if (!m_pVideoCapture || FAILED(m_pVideoCapture.As(&procAmp))) {
        trace.Dismiss();   // a camera without the interface: no exit line
        return;
    }
    long lValue = 0, lFlags = 0;
    // Without brightness's flags the values are set as manual ones.
    if (FAILED(procAmp->Get(VideoProcAmp_Brightness, &lValue, &lFlags))) lFlags = kFlagsManual;
    CRegistryStore store;
    if (OpenSettingsKey(store)) {
        for (const PictureProperty& p : kProperties) procAmp->Set(p.lProperty, store.ReadInt(p.lpszName, 0), lFlags);
        procAmp->Set(kGain.lProperty, store.ReadInt(kGain.lpszName, 0), lFlags);
    }
}

void CCorvaselDlg::SaveImageSetting() {
    const TraceScope trace("CCorvaselDlg::SaveImageSetting");
    if (!m_pVideoCapture) return;
    ComPtr<IAMVideoProcAmp> procAmp;
    m_pVideoCapture.As(&procAmp);
    CRegistryStore store;
    if (!OpenSettingsKey(store)) return;
    if (procAmp) {
        for (const PictureProperty& p : kProperties) {
            // A value the camera does not give (it may be gone) leaves the stored one: zeros
            // written here would come back as a black picture at the next start.
            long lValue = 0, lFlags = 0;
            if (SUCCEEDED(procAmp->Get(p.lProperty, &lValue, &lFlags))) store.WriteBinaryInt(p.lpszName, lValue);
        }
        long lValue = 0, lFlags = 0;
        if (SUCCEEDED(procAmp->Get(kGain.lProperty, &lValue, &lFlags))) store.WriteBinaryInt(kGain.lpszName, lValue);
    }

    bool bHasTopology = false;
    ComPtr<IVideoProcAmp> node = ProcessingNode(m_pVideoCapture.Get(), &bHasTopology);
    long lValue = 0, lFlags = 0;
    if (bHasTopology) {
        if (node && SUCCEEDED(node->get_PowerlineFrequency(&lValue, &lFlags)))
            store.WriteBinaryInt(kPowerLineFrequencyName, lValue);
        return;
    }
    long lMin, lMax, lStep, lDefault, lCaps;
    if (procAmp && SUCCEEDED(procAmp->GetRange(kPowerLineFrequencyProperty, &lMin, &lMax, &lStep, &lDefault, &lCaps)) &&
        SUCCEEDED(procAmp->Get(kPowerLineFrequencyProperty, &lValue, &lFlags)))
        store.WriteBinaryInt(kPowerLineFrequencyName, lValue);
}

void CCorvaselDlg::OnBnClickedProperties() {
    if (m_bEnlarged) return;   // nothing at all, not even a trace line
    const TraceScope trace("CCorvaselDlg::OnBnClickedProperties");
    ComPtr<ISpecifyPropertyPages> pages;
    if (!m_pVideoCapture ||
        m_pVideoCapture->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(pages.GetAddressOf())) != S_OK)
        return;
    ModifyStyle(0, WS_DISABLED);
    CAUUID cauuid = {};
    // A frame without pages could not be closed again.
    if (SUCCEEDED(pages->GetPages(&cauuid)) && cauuid.cElems > 0) {
        IUnknown* pObject = m_pVideoCapture.Get();
        ::OleCreatePropertyFrame(nullptr, 30, 30, nullptr, 1, &pObject, cauuid.cElems, cauuid.pElems, 0, 0, nullptr);
    }
    ::CoTaskMemFree(cauuid.pElems);
    ModifyStyle(WS_DISABLED, 0);
}
