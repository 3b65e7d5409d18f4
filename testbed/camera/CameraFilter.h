// CameraFilter: the simulated USB camera as its kernel-streaming proxy shows it to DirectShow.
// The system device enumerator creates it and hands it the device's property bag
// (IPersistPropertyBag::Load); the bag's "DevicePath" and "TestbedOptions" give its
// personality, and only then does it have a capture pin and hardware. Besides the filter it
// offers the camera's controls: IAMVideoProcAmp, IKsTopologyInfo with node objects, IKsControl
// and IKsPropertySet for the extension unit, and ISpecifyPropertyPages.
//
// Threads: any thread may call (the class is registered "Both"). Filter state and the pin go
// under the filter lock (CSource's); hardware calls under the hardware's own lock, so controls
// never wait for a state change. The capture pin streams on its own worker thread.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <ocidl.h>

#include <dshow/CSource.h>
#include <sdk/vidcap.h>

#include <memory>
#include <mutex>
#include <vector>

#include "CameraPersonality.h"
#include "LiveClock.h"
#include "SharedCameraHardware.h"

namespace testbed {

class CapturePin;

class CameraFilter : public CSource,
                     public IPersistPropertyBag,
                     public IAMVideoProcAmp,
                     public IKsTopologyInfo,
                     public IKsControl,
                     public IKsPropertySet,
                     public ISpecifyPropertyPages {
public:
    // Class factory entries: the camera under the kernel-streaming proxy's class id, and under
    // its own.
    static CUnknown* CreateAsKsProxy(IUnknown* pUnkOuter, HRESULT* phr);
    static CUnknown* CreateAsTestbedCamera(IUnknown* pUnkOuter, HRESULT* phr);

    CameraFilter(IUnknown* pUnkOuter, REFCLSID clsid, HRESULT* phr);
    ~CameraFilter() override;

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPersist (shared by IBaseFilter and IPersistPropertyBag)
    STDMETHODIMP GetClassID(CLSID* pClsID) override;
    // IMediaFilter: a live source cannot cue frames while paused; Run, Pause and Stop also
    // tell the capture pin's worker whether frames are due.
    STDMETHODIMP GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State) override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Stop() override;

    // IPersistPropertyBag
    STDMETHODIMP InitNew() override;
    STDMETHODIMP Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog) override;
    STDMETHODIMP Save(IPropertyBag* pPropBag, BOOL fClearDirty, BOOL fSaveAllProperties) override;

    // IAMVideoProcAmp
    STDMETHODIMP GetRange(long Property, long* pMin, long* pMax, long* pSteppingDelta, long* pDefault,
                          long* pCapsFlags) override;
    STDMETHODIMP Set(long Property, long lValue, long Flags) override;
    STDMETHODIMP Get(long Property, long* lValue, long* Flags) override;

    // IKsTopologyInfo
    STDMETHODIMP get_NumCategories(DWORD* pdwNumCategories) override;
    STDMETHODIMP get_Category(DWORD dwIndex, GUID* pCategory) override;
    STDMETHODIMP get_NumConnections(DWORD* pdwNumConnections) override;
    STDMETHODIMP get_ConnectionInfo(DWORD dwIndex, KSTOPOLOGY_CONNECTION* pConnectionInfo) override;
    STDMETHODIMP get_NodeName(DWORD dwNodeId, WCHAR* pwchNodeName, DWORD dwBufSize, DWORD* pdwNameLen) override;
    STDMETHODIMP get_NumNodes(DWORD* pdwNumNodes) override;
    STDMETHODIMP get_NodeType(DWORD dwNodeId, GUID* pNodeType) override;
    STDMETHODIMP CreateNodeInstance(DWORD dwNodeId, REFIID iid, void** ppvObject) override;

    // IKsControl
    STDMETHODIMP KsProperty(PKSPROPERTY Property, ULONG PropertyLength, LPVOID PropertyData, ULONG DataLength,
                            ULONG* BytesReturned) override;
    STDMETHODIMP KsMethod(PKSMETHOD Method, ULONG MethodLength, LPVOID MethodData, ULONG DataLength,
                          ULONG* BytesReturned) override;
    STDMETHODIMP KsEvent(PKSEVENT Event, ULONG EventLength, LPVOID EventData, ULONG DataLength,
                         ULONG* BytesReturned) override;

    // IKsPropertySet
    STDMETHODIMP Set(REFGUID PropSet, ULONG Id, LPVOID InstanceData, ULONG InstanceLength, LPVOID PropertyData,
                     ULONG DataLength) override;
    STDMETHODIMP Get(REFGUID PropSet, ULONG Id, LPVOID InstanceData, ULONG InstanceLength, LPVOID PropertyData,
                     ULONG DataLength, ULONG* BytesReturned) override;
    STDMETHODIMP QuerySupported(REFGUID PropSet, ULONG Id, ULONG* TypeSupport) override;

    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pPages) override;

    // What Load found: the personality, its topology and its hardware. Null before Load.
    struct Device {
        CameraPersonality personality;
        std::vector<TopologyNode> nodes;
        std::shared_ptr<SharedCameraHardware> hardware;
    };
    std::shared_ptr<const Device> GetDevice() const { return std::atomic_load(&m_device); }

    // The stream time for the capture pin's worker, which never takes the filter lock.
    LiveClock& Clock() { return m_clock; }

private:
    LiveClock m_clock;

    // Set once by Load and never changed: readers take it without the filter lock.
    std::shared_ptr<const Device> m_device;
};

}  // namespace testbed
