#include "CameraFilter.h"

#include <dshow/CFactoryTemplate.h>
#include <glimmora/CameraConfig.h>
#include <win/Variant.h>

#include <cstring>
#include <new>

#include "CapturePin.h"
#include "ProcessingNode.h"
#include "TestbedIds.h"

namespace testbed {

namespace {

// Calls made before the device was loaded find no device behind the proxy.
const HRESULT kNoDevice = HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);

const GUID* const kCategories[] = {&KSCATEGORY_VIDEO, &KSCATEGORY_CAPTURE, &KSCATEGORY_VIDEO_CAMERA};

CUnknown* Create(IUnknown* pUnkOuter, REFCLSID clsid, HRESULT* phr) {
    CameraFilter* filter = new (std::nothrow) CameraFilter(pUnkOuter, clsid, phr);
    if (!filter && phr) *phr = E_OUTOFMEMORY;
    return filter;
}

bool ReadString(IPropertyBag* bag, const wchar_t* name, std::wstring* value) {
    win::Variant variant;
    variant.Receive()->vt = VT_BSTR;
    if (FAILED(bag->Read(name, variant.Get(), nullptr)) || !variant.IsBstr()) return false;
    *value = variant.Bstr();
    return true;
}

}  // namespace

CUnknown* CameraFilter::CreateAsKsProxy(IUnknown* pUnkOuter, HRESULT* phr) {
    return Create(pUnkOuter, kKsProxyClassId, phr);
}

CUnknown* CameraFilter::CreateAsTestbedCamera(IUnknown* pUnkOuter, HRESULT* phr) {
    return Create(pUnkOuter, CLSID_TestbedCamera, phr);
}

CameraFilter::CameraFilter(IUnknown* pUnkOuter, REFCLSID clsid, HRESULT* phr)
    : CSource(L"Glimmora Testbed Camera", pUnkOuter, clsid, phr) {
    if (!m_clock.IsValid() && phr && SUCCEEDED(*phr)) *phr = E_OUTOFMEMORY;
}

CameraFilter::~CameraFilter() = default;

HRESULT STDMETHODCALLTYPE CameraFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IPersistPropertyBag) return GetInterface(static_cast<IPersistPropertyBag*>(this), ppv);
    if (riid == IID_ISpecifyPropertyPages) return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    // The device's controls exist once a device was loaded; a camera without topology offers
    // no IKsTopologyInfo at all, as its driver would not.
    std::shared_ptr<const Device> device = GetDevice();
    if (device) {
        if (riid == IID_IAMVideoProcAmp) return GetInterface(static_cast<IAMVideoProcAmp*>(this), ppv);
        if (riid == IID_IKsControl) return GetInterface(static_cast<IKsControl*>(this), ppv);
        if (riid == IID_IKsPropertySet) return GetInterface(static_cast<IKsPropertySet*>(this), ppv);
        if (riid == IID_IKsTopologyInfo && device->personality.HasTopology())
            return GetInterface(static_cast<IKsTopologyInfo*>(this), ppv);
    }
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CameraFilter::GetClassID(CLSID* pClsID) {
    return CSource::GetClassID(pClsID);
}

STDMETHODIMP CameraFilter::GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State) {
    HRESULT hr = CSource::GetState(dwMilliSecsTimeout, State);
    if (hr == S_OK && *State == State_Paused) return VFW_S_CANT_CUE;
    return hr;
}

STDMETHODIMP CameraFilter::Run(REFERENCE_TIME tStart) {
    CAutoLock lock(&m_cStateLock);
    HRESULT hr = CSource::Run(tStart);
    if (SUCCEEDED(hr)) m_clock.Run(m_pClock.Get(), tStart);
    return hr;
}

STDMETHODIMP CameraFilter::Pause() {
    CAutoLock lock(&m_cStateLock);
    m_clock.Halt();
    return CSource::Pause();
}

STDMETHODIMP CameraFilter::Stop() {
    CAutoLock lock(&m_cStateLock);
    m_clock.Halt();
    return CSource::Stop();
}

// --- IPersistPropertyBag ---------------------------------------------------------------------

STDMETHODIMP CameraFilter::InitNew() {
    // A kernel-streaming proxy is nothing without its device's property bag.
    return E_NOTIMPL;
}

STDMETHODIMP CameraFilter::Load(IPropertyBag* pPropBag, IErrorLog*) {
    if (!pPropBag) return E_POINTER;
    CAutoLock lock(&m_cStateLock);
    if (GetDevice()) return E_UNEXPECTED;

    std::wstring path, options;
    if (!ReadString(pPropBag, L"DevicePath", &path)) return kNoDevice;
    ReadString(pPropBag, kOptionsProperty, &options);  // absent: no options
    try {
        auto device = std::make_shared<Device>();
        std::wstring error;
        if (!CameraPersonality::Parse(path, options, &device->personality, &error)) return E_INVALIDARG;
        device->nodes = device->personality.TopologyNodes();
        device->hardware = std::make_shared<SharedCameraHardware>(CameraHardware::InRegistry(device->personality));

        HRESULT hr = S_OK;
        CapturePin* pin = new CapturePin(this, device->personality.Formats(), &hr);  // the filter owns it
        if (FAILED(hr)) {
            RemovePin(pin);
            return hr;
        }
        std::atomic_store(&m_device, std::shared_ptr<const Device>(std::move(device)));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

STDMETHODIMP CameraFilter::Save(IPropertyBag*, BOOL, BOOL) {
    return E_NOTIMPL;
}

// --- IAMVideoProcAmp -------------------------------------------------------------------------

STDMETHODIMP CameraFilter::GetRange(long Property, long* pMin, long* pMax, long* pSteppingDelta, long* pDefault,
                                    long* pCapsFlags) {
    std::shared_ptr<const Device> device = GetDevice();
    if (!device) return kNoDevice;
    return device->hardware->Call([&](CameraHardware& hw) {
        return hw.ProcAmp().GetRange(Property, pMin, pMax, pSteppingDelta, pDefault, pCapsFlags);
    });
}

STDMETHODIMP CameraFilter::Set(long Property, long lValue, long Flags) {
    std::shared_ptr<const Device> device = GetDevice();
    if (!device) return kNoDevice;
    return device->hardware->Call([&](CameraHardware& hw) { return hw.ProcAmp().Set(Property, lValue, Flags); });
}

STDMETHODIMP CameraFilter::Get(long Property, long* lValue, long* Flags) {
    std::shared_ptr<const Device> device = GetDevice();
    if (!device) return kNoDevice;
    return device->hardware->Call([&](CameraHardware& hw) { return hw.ProcAmp().Get(Property, lValue, Flags); });
}

// --- IKsTopologyInfo -------------------------------------------------------------------------

STDMETHODIMP CameraFilter::get_NumCategories(DWORD* pdwNumCategories) {
    if (!pdwNumCategories) return E_POINTER;
    *pdwNumCategories = sizeof(kCategories) / sizeof(kCategories[0]);
    return S_OK;
}

STDMETHODIMP CameraFilter::get_Category(DWORD dwIndex, GUID* pCategory) {
    if (!pCategory) return E_POINTER;
    if (dwIndex >= sizeof(kCategories) / sizeof(kCategories[0])) return E_INVALIDARG;
    *pCategory = *kCategories[dwIndex];
    return S_OK;
}

// The nodes form one chain from the first to the capture pin.
STDMETHODIMP CameraFilter::get_NumConnections(DWORD* pdwNumConnections) {
    if (!pdwNumConnections) return E_POINTER;
    std::shared_ptr<const Device> device = GetDevice();
    *pdwNumConnections = device ? static_cast<DWORD>(device->nodes.size()) : 0;
    return S_OK;
}

STDMETHODIMP CameraFilter::get_ConnectionInfo(DWORD dwIndex, KSTOPOLOGY_CONNECTION* pConnectionInfo) {
    if (!pConnectionInfo) return E_POINTER;
    std::shared_ptr<const Device> device = GetDevice();
    if (!device || dwIndex >= device->nodes.size()) return E_INVALIDARG;
    const bool last = dwIndex + 1 == device->nodes.size();
    pConnectionInfo->FromNode = dwIndex;
    pConnectionInfo->FromNodePin = 0;
    pConnectionInfo->ToNode = last ? KSFILTER_NODE : dwIndex + 1;
    pConnectionInfo->ToNodePin = last ? 0 : 1;
    return S_OK;
}

STDMETHODIMP CameraFilter::get_NodeName(DWORD dwNodeId, WCHAR* pwchNodeName, DWORD dwBufSize, DWORD* pdwNameLen) {
    if (!pdwNameLen) return E_POINTER;
    std::shared_ptr<const Device> device = GetDevice();
    if (!device || dwNodeId >= device->nodes.size()) return E_INVALIDARG;
    const wchar_t* name = device->nodes[dwNodeId].name;
    const DWORD needed = static_cast<DWORD>((wcslen(name) + 1) * sizeof(wchar_t));
    *pdwNameLen = needed;
    if (!pwchNodeName || dwBufSize < needed) return HRESULT_FROM_WIN32(ERROR_MORE_DATA);
    std::memcpy(pwchNodeName, name, needed);
    return S_OK;
}

STDMETHODIMP CameraFilter::get_NumNodes(DWORD* pdwNumNodes) {
    if (!pdwNumNodes) return E_POINTER;
    std::shared_ptr<const Device> device = GetDevice();
    *pdwNumNodes = device ? static_cast<DWORD>(device->nodes.size()) : 0;
    return S_OK;
}

STDMETHODIMP CameraFilter::get_NodeType(DWORD dwNodeId, GUID* pNodeType) {
    if (!pNodeType) return E_POINTER;
    std::shared_ptr<const Device> device = GetDevice();
    if (!device || dwNodeId >= device->nodes.size()) return E_INVALIDARG;
    *pNodeType = device->nodes[dwNodeId].type;
    return S_OK;
}

STDMETHODIMP CameraFilter::CreateNodeInstance(DWORD dwNodeId, REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    std::shared_ptr<const Device> device = GetDevice();
    if (!device || dwNodeId >= device->nodes.size()) return E_INVALIDARG;
    // Only the processing unit has an interface of its own; the other nodes are reached
    // through KSP_NODE requests on the filter.
    if (static_cast<int>(dwNodeId) != device->personality.ProcessingNode()) return E_NOINTERFACE;
    return ProcessingNode::Create(device->hardware, iid, ppvObject);
}

// --- IKsControl and IKsPropertySet: the extension unit -----------------------------------------

STDMETHODIMP CameraFilter::KsProperty(PKSPROPERTY Property, ULONG PropertyLength, LPVOID PropertyData,
                                      ULONG DataLength, ULONG* BytesReturned) {
    std::shared_ptr<const Device> device = GetDevice();
    if (!device) return kNoDevice;
    return device->hardware->Call([&](CameraHardware& hw) {
        return hw.Transport().KsProperty(Property, PropertyLength, PropertyData, DataLength, BytesReturned);
    });
}

STDMETHODIMP CameraFilter::KsMethod(PKSMETHOD, ULONG, LPVOID, ULONG, ULONG* BytesReturned) {
    if (BytesReturned) *BytesReturned = 0;
    return E_PROP_SET_UNSUPPORTED;
}

STDMETHODIMP CameraFilter::KsEvent(PKSEVENT, ULONG, LPVOID, ULONG, ULONG* BytesReturned) {
    if (BytesReturned) *BytesReturned = 0;
    return E_PROP_SET_UNSUPPORTED;
}

STDMETHODIMP CameraFilter::Set(REFGUID PropSet, ULONG Id, LPVOID InstanceData, ULONG InstanceLength,
                               LPVOID PropertyData, ULONG DataLength) {
    std::shared_ptr<const Device> device = GetDevice();
    if (!device) return kNoDevice;
    return device->hardware->Call([&](CameraHardware& hw) {
        return hw.Transport().PropertySetSet(PropSet, Id, InstanceData, InstanceLength, PropertyData, DataLength);
    });
}

STDMETHODIMP CameraFilter::Get(REFGUID PropSet, ULONG Id, LPVOID InstanceData, ULONG InstanceLength,
                               LPVOID PropertyData, ULONG DataLength, ULONG* BytesReturned) {
    std::shared_ptr<const Device> device = GetDevice();
    if (!device) return kNoDevice;
    return device->hardware->Call([&](CameraHardware& hw) {
        return hw.Transport().PropertySetGet(PropSet, Id, InstanceData, InstanceLength, PropertyData, DataLength,
                                             BytesReturned);
    });
}

STDMETHODIMP CameraFilter::QuerySupported(REFGUID PropSet, ULONG Id, ULONG* TypeSupport) {
    std::shared_ptr<const Device> device = GetDevice();
    if (!device) return kNoDevice;
    return device->hardware->Call(
        [&](CameraHardware& hw) { return hw.Transport().QuerySupported(PropSet, Id, TypeSupport); });
}

// --- ISpecifyPropertyPages ---------------------------------------------------------------------

STDMETHODIMP CameraFilter::GetPages(CAUUID* pPages) {
    if (!pPages) return E_POINTER;
    pPages->cElems = 0;
    pPages->pElems = static_cast<GUID*>(::CoTaskMemAlloc(sizeof(GUID)));
    if (!pPages->pElems) return E_OUTOFMEMORY;
    pPages->pElems[0] = CLSID_TestbedCameraPage;
    pPages->cElems = 1;
    return S_OK;
}

}  // namespace testbed
