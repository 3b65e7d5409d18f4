// The camera's picture settings, kept per camera under HKEY_CURRENT_USER and given back to the
// camera at each start; the power-line frequency derived once from the locale through
// glint_a.dll; the camera driver's own property pages.

#include "CRegistryStore.h"
#include "CorvaselDlg.h"

#include <sdk/vidcap.h>
#include <win/UniqueModule.h>
#include "TraceLog.h"

using Microsoft::WRL::ComPtr;

namespace {

const WCHAR kSettingsRoot[] = L"Software\\Kavrel\\Glimmora\\";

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
const long kFlagsManual = VideoProcAmp_Flags_Manual;
const long kFlagsAuto = VideoProcAmp_Flags_Auto;

typedef BOOL(__cdecl* PFN_GetAreaCodeFrequency)(int* pFrequency);

// The camera's video-processing node object, when the camera has a topology whose processing
// node is not node 0. Whether it had a topology goes to *pbHasTopology.
ComPtr<IVideoProcAmp> ProcessingNode(IBaseFilter* pCapture, bool* pbHasTopology) {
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
    TraceLogW(L"CCorvaselDlg::setSubKeySettingPath DevicePath=%s", (LPCWSTR)strDevicePath);
    const int nStart = strDevicePath.Find(L"?\\") + 2;
    const int nEnd = strDevicePath.Find(L"{");
    CString strKey = kSettingsRoot;
    if (nEnd - nStart > 0) strKey += strDevicePath.Mid(nStart, nEnd - nStart);
    // A key that would not fit is not cut short (it could name another camera's key): the
    // camera then has no settings key, and nothing is read or written.
    if (strKey.GetLength() >= MAX_PATH) {
        TraceLog("CCorvaselDlg::setSubKeySettingPath[ERROR] key longer than %d characters", MAX_PATH - 1);
        m_szSubKey[0] = L'\0';
        return true;
    }
    ::lstrcpynW(m_szSubKey, strKey, MAX_PATH);
    return true;
}

bool CCorvaselDlg::OpenSettingsKey(CRegistryStore& store) {
    if (m_szSubKey[0] == L'\0') return false;
    store.SetRootKey(HKEY_CURRENT_USER);
    return store.SetKey(m_szSubKey, TRUE) != FALSE;
}

bool CCorvaselDlg::SaveDefaultImageSetting() {
    CRegistryStore store;
    if (!OpenSettingsKey(store)) return false;
    store.WriteBinaryInt(L"PowerlineFrequency", -1);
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
    const CString strLibrary = m_strAppDir + L"glint_a.dll";
    TraceLogW(L"CCorvaselDlg::PowerLineFrequency pFileName=%s", (LPCWSTR)strLibrary);
    CRegistryStore store;
    const bool bKey = OpenSettingsKey(store);
    int nFrequency = bKey ? store.ReadInt(L"PowerlineFrequency", 0) : 0;
    TraceLog("CCorvaselDlg::PowerLineFrequency nPowerLineFrequency=%d (From Registry!!!)", nFrequency);

    if (nFrequency == -1) {
        win::UniqueModule library(::LoadLibraryW(strLibrary));
        auto pfn = library ? reinterpret_cast<PFN_GetAreaCodeFrequency>(::GetProcAddress(library.Get(), "GetAreaCodeFrequency"))
                           : nullptr;
        int nDerived = -1;
        if (pfn && (pfn(&nDerived) & 0xFF) != 0) {
            nFrequency = nDerived;
            TraceLog("CCorvaselDlg::PowerLineFrequency nPowerLineFrequency=%d (From glint_a.dll!!!)", nFrequency);
            if (bKey) store.WriteDword(L"PowerlineFrequency", static_cast<DWORD>(nFrequency));
        }
    }

    bool bHasTopology = false;
    ComPtr<IVideoProcAmp> node = ProcessingNode(m_pVideoCapture.Get(), &bHasTopology);
    if (bHasTopology) {
        if (node) node->put_PowerlineFrequency(nFrequency, kFlagsManual);
        return;
    }
    FindFirstVideoDevice();
    if (!m_pVideoCapture) {
        ::CoUninitialize();
        return;
    }
    ComPtr<IAMVideoProcAmp> procAmp;
    long lMin, lMax, lStep, lDefault, lCaps;
    if (SUCCEEDED(m_pVideoCapture.As(&procAmp)) &&
        SUCCEEDED(procAmp->GetRange(kPowerLineFrequencyProperty, &lMin, &lMax, &lStep, &lDefault, &lCaps)))
        procAmp->Set(kPowerLineFrequencyProperty, nFrequency, kFlagsAuto);
}

void CCorvaselDlg::LoadImageSetting() {
    TraceLog("CCorvaselDlg::LoadImageSetting [IN!!!]");
    ComPtr<IAMVideoProcAmp> procAmp;
    if (!m_pVideoCapture || FAILED(m_pVideoCapture.As(&procAmp))) return;
    long lValue = 0, lFlags = 0;
    // Without brightness's flags the values are set as manual ones.
    if (FAILED(procAmp->Get(VideoProcAmp_Brightness, &lValue, &lFlags))) lFlags = kFlagsManual;
    CRegistryStore store;
    if (OpenSettingsKey(store)) {
        for (const PictureProperty& p : kProperties) procAmp->Set(p.lProperty, store.ReadInt(p.lpszName, 0), lFlags);
        procAmp->Set(kGain.lProperty, store.ReadInt(kGain.lpszName, 0), lFlags);
    }
    TraceLog("CCorvaselDlg::LoadImageSetting [OUT!!!]");
}

void CCorvaselDlg::SaveImageSetting() {
    if (!m_pVideoCapture) return;
    ComPtr<IAMVideoProcAmp> procAmp;
    m_pVideoCapture.As(&procAmp);
    CRegistryStore store;
    if (!OpenSettingsKey(store)) return;
    if (procAmp) {
        for (const PictureProperty& p : kProperties) {
            // A property that cannot be read is stored as 0.
            long lValue = 0, lFlags = 0;
            if (FAILED(procAmp->Get(p.lProperty, &lValue, &lFlags))) lValue = 0;
            store.WriteBinaryInt(p.lpszName, lValue);
        }
        long lValue = 0, lFlags = 0;
        if (SUCCEEDED(procAmp->Get(kGain.lProperty, &lValue, &lFlags))) store.WriteBinaryInt(kGain.lpszName, lValue);
    }

    bool bHasTopology = false;
    ComPtr<IVideoProcAmp> node = ProcessingNode(m_pVideoCapture.Get(), &bHasTopology);
    if (bHasTopology) {
        long lValue = 0, lFlags = 0;
        if (node && SUCCEEDED(node->get_PowerlineFrequency(&lValue, &lFlags)))
            store.WriteBinaryInt(L"PowerlineFrequency", lValue);
        return;
    }
    FindFirstVideoDevice();
    if (!m_pVideoCapture) {
        ::CoUninitialize();
        return;
    }
    ComPtr<IAMVideoProcAmp> firstProcAmp;
    long lMin, lMax, lStep, lDefault, lCaps, lValue = 0, lFlags = 0;
    if (SUCCEEDED(m_pVideoCapture.As(&firstProcAmp)) &&
        SUCCEEDED(firstProcAmp->GetRange(kPowerLineFrequencyProperty, &lMin, &lMax, &lStep, &lDefault, &lCaps)) &&
        SUCCEEDED(firstProcAmp->Get(kPowerLineFrequencyProperty, &lValue, &lFlags)))
        store.WriteBinaryInt(L"PowerlineFrequency", lValue);
}

void CCorvaselDlg::OnBnClickedProperties() {
    if (m_bEnlarged) return;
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
