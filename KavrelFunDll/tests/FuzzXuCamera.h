// FuzzXuCamera: the camera object the system device enumerator binds while a fuzz case runs:
// the kernel-streaming proxy's class is registered in the test process (ClassRegistration)
// for the length of the case, so the camera function library, looking for the test bed's
// camera, gets this object instead. Every answer comes from the case's FuzzXuDevice; the
// object writes only within the buffers it is handed. Test thread only.
#pragma once

#include <sdk/vidcap.h>
#include <wrl/client.h>

#include "FuzzXuDevice.h"

namespace kavrel_test {

class FuzzXuCamera : public IBaseFilter,
                     public IPersistPropertyBag,
                     public IKsControl,
                     public IKsPropertySet,
                     public IKsTopologyInfo,
                     public IAMVideoProcAmp {
public:
    // The proxy's class served from this process while the object lives.
    class ClassRegistration {
    public:
        explicit ClassRegistration(FuzzXuDevice& device);
        ~ClassRegistration();
        ClassRegistration(const ClassRegistration&) = delete;
        ClassRegistration& operator=(const ClassRegistration&) = delete;
        bool Registered() const { return m_cookie != 0; }

    private:
        Microsoft::WRL::ComPtr<IClassFactory> m_factory;
        DWORD m_cookie = 0;
    };

    // Made without a reference; the first holder takes it.
    explicit FuzzXuCamera(FuzzXuDevice& device);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IPersist, IBaseFilter and IPersistPropertyBag: only to be held and loaded.
    STDMETHODIMP GetClassID(CLSID* classId) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP GetState(DWORD timeout, FILTER_STATE* state) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;
    STDMETHODIMP EnumPins(IEnumPins** pins) override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* info) override;
    STDMETHODIMP InitNew() override;
    STDMETHODIMP Load(IPropertyBag* bag, IErrorLog* log) override;
    STDMETHODIMP Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;
    // IKsControl
    STDMETHODIMP KsProperty(PKSPROPERTY property, ULONG propertyLength, LPVOID data, ULONG dataLength,
                            ULONG* bytesReturned) override;
    STDMETHODIMP KsMethod(PKSMETHOD method, ULONG methodLength, LPVOID data, ULONG dataLength,
                          ULONG* bytesReturned) override;
    STDMETHODIMP KsEvent(PKSEVENT event, ULONG eventLength, LPVOID data, ULONG dataLength,
                         ULONG* bytesReturned) override;
    // IKsPropertySet
    STDMETHODIMP Set(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data,
                     DWORD dataLength) override;
    STDMETHODIMP Get(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data, DWORD dataLength,
                     DWORD* bytesReturned) override;
    STDMETHODIMP QuerySupported(REFGUID set, DWORD id, DWORD* typeSupport) override;
    // IKsTopologyInfo
    STDMETHODIMP get_NumCategories(DWORD* count) override;
    STDMETHODIMP get_Category(DWORD index, GUID* category) override;
    STDMETHODIMP get_NumConnections(DWORD* count) override;
    STDMETHODIMP get_ConnectionInfo(DWORD index, KSTOPOLOGY_CONNECTION* connection) override;
    STDMETHODIMP get_NodeName(DWORD node, WCHAR* name, DWORD size, DWORD* length) override;
    STDMETHODIMP get_NumNodes(DWORD* count) override;
    STDMETHODIMP get_NodeType(DWORD node, GUID* type) override;
    STDMETHODIMP CreateNodeInstance(DWORD node, REFIID iid, void** object) override;
    // IAMVideoProcAmp
    STDMETHODIMP GetRange(long property, long* min, long* max, long* step, long* defaultValue,
                          long* capsFlags) override;
    STDMETHODIMP Set(long property, long value, long flags) override;
    STDMETHODIMP Get(long property, long* value, long* flags) override;

private:
    virtual ~FuzzXuCamera();

    FuzzXuDevice& m_device;
    ULONG m_refs = 0;
};

}  // namespace kavrel_test
