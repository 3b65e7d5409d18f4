#include "CameraDevice.h"

#include <glimmora/CameraConfig.h>
#include <win/Variant.h>

#include <cstring>

#include "XuTransport.h"

namespace kavrel {

using Microsoft::WRL::ComPtr;
using namespace glimmora;

ComPtr<IBaseFilter> CameraFilter;
ComPtr<IKsControl> CameraKsControl;
ComPtr<IKsPropertySet> CameraKsPropertySet;
LONG XuAccessMode = XuAccessNone;
ULONG XuNodeId = 0;

const char kKsProxyClassIdText[] = "{17CCA71B-ECD7-11D0-B908-00A0C9223196}";

namespace {

// The "CLSID" text of a device as the library compares it: ANSI, at most MAX_PATH bytes with
// its terminating null. False when the bag has no such text or it does not fit.
bool ReadClassIdText(IPropertyBag* bag, char (&text)[MAX_PATH]) {
    win::Variant value;
    VARIANT* v = value.Receive();
    v->vt = VT_BSTR;
    if (FAILED(bag->Read(L"CLSID", v, nullptr)) || !value.IsBstr()) return false;
    return ::WideCharToMultiByte(CP_ACP, 0, value.Bstr(), -1, text, MAX_PATH, nullptr, nullptr) > 0;
}

}  // namespace

void ResetDeviceState() {
    // The result does not matter: on a multithreaded thread it fails and the thread keeps its
    // apartment. The library never leaves COM again.
    ::CoInitialize(nullptr);
    CloseCameraDevice();
}

int OpenCameraDevice() {
    ResetDeviceState();
    return FindCameraDevice(kKsProxyClassIdText) && XuAccessMode != XuAccessNone ? 1 : 0;
}

void CloseCameraDevice() {
    XuAccessMode = XuAccessNone;
    CameraFilter.Reset();
    CameraKsControl.Reset();
    CameraKsPropertySet.Reset();
}

int FindCameraDevice(const char* classIdText) {
    ComPtr<IEnumMoniker> monikers;
    {
        ComPtr<ICreateDevEnum> devices;
        if (FAILED(::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(devices.GetAddressOf()))))
            return 0;
        // S_FALSE (an empty category) hands out no enumerator.
        if (devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, monikers.GetAddressOf(), 0) != S_OK ||
            !monikers)
            return 0;
    }

    monikers->Reset();
    ComPtr<IMoniker> moniker;
    // Never stops early: every matching device that binds replaces the one before it.
    while (monikers->Next(1, moniker.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        ComPtr<IPropertyBag> bag;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(bag.GetAddressOf())))) continue;
        char classId[MAX_PATH];
        if (!ReadClassIdText(bag.Get(), classId) || std::strcmp(classId, classIdText) != 0) continue;

        ComPtr<IBaseFilter> filter;
        if (FAILED(moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(filter.GetAddressOf())))) continue;
        CameraFilter = filter;

        if (!QueryKsInterfaces() || !VerifyBridgeChip()) ResetDeviceState();
    }
    return XuAccessMode != XuAccessNone ? 1 : 0;
}

int QueryKsInterfaces() {
    CameraKsControl.Reset();
    CameraFilter.As(&CameraKsControl);
    if (!CameraKsControl) return 0;
    CameraKsPropertySet.Reset();
    CameraFilter.As(&CameraKsPropertySet);
    return CameraKsPropertySet ? 1 : 0;
}

int FindExtensionUnitNode() {
    ComPtr<IKsTopologyInfo> topology;
    if (FAILED(CameraFilter.As(&topology))) return 0;
    DWORD nodes = 0;
    if (FAILED(topology->get_NumNodes(&nodes))) nodes = 0;
    bool found = false;
    for (DWORD node = 0; node < nodes; ++node) {
        GUID type = GUID_NULL;
        // The last device-specific node wins.
        if (SUCCEEDED(topology->get_NodeType(node, &type)) && type == KSNODETYPE_DEV_SPECIFIC) {
            XuNodeId = node;
            found = true;
        }
    }
    return found ? 1 : 0;
}

int VerifyBridgeChip() {
    XuAccessMode = FindExtensionUnitNode() ? XuAccessNode : XuAccessPropertySet;
    uint8_t id[2] = {0, 0};
    if (!WriteXuAddress(BridgeIdRegister) || !ReadXuControl(XU_BRIDGE_READ, id) || id[0] != BridgeIdValue) {
        XuAccessMode = XuAccessNone;
        return 0;
    }
    return 1;
}

}  // namespace kavrel
