// XuTestCamera: the COM side of the tests' stand-in for a camera filter, as the camera function
// library finds it: the filter (IBaseFilter and IPersistPropertyBag only to be held and loaded,
// their methods do nothing) with the kernel-streaming interfaces (IKsControl, IKsPropertySet,
// IKsTopologyInfo) and the video processing amplifier. A subclass gives the answers: the
// extension unit's transfers, the topology, and which interfaces the camera offers
// (FakeXuCamera: the test bed's hardware in memory; FuzzXuCamera: a driver that misbehaves at
// random). Test thread only.
#pragma once

#include <sdk/vidcap.h>
#include <wrl/client.h>

namespace kavrel_test {

class XuTestCamera : public IBaseFilter,
                     public IPersistPropertyBag,
                     public IKsControl,
                     public IKsPropertySet,
                     public IKsTopologyInfo,
                     public IAMVideoProcAmp {
public:
    // The class under which the system device enumerator binds cameras.
    static const CLSID kKsProxyClassId;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IPersist, IBaseFilter and IPersistPropertyBag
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
    // IKsControl: KsProperty is the subclass's
    STDMETHODIMP KsMethod(PKSMETHOD method, ULONG methodLength, LPVOID data, ULONG dataLength,
                          ULONG* bytesReturned) override;
    STDMETHODIMP KsEvent(PKSEVENT event, ULONG eventLength, LPVOID data, ULONG dataLength,
                         ULONG* bytesReturned) override;
    // IKsTopologyInfo: get_NumNodes and get_NodeType are the subclass's
    STDMETHODIMP get_NumCategories(DWORD* count) override;
    STDMETHODIMP get_Category(DWORD index, GUID* category) override;
    STDMETHODIMP get_NumConnections(DWORD* count) override;
    STDMETHODIMP get_ConnectionInfo(DWORD index, KSTOPOLOGY_CONNECTION* connection) override;
    STDMETHODIMP get_NodeName(DWORD node, WCHAR* name, DWORD size, DWORD* length) override;
    STDMETHODIMP CreateNodeInstance(DWORD node, REFIID iid, void** object) override;
    // IAMVideoProcAmp: not implemented unless the subclass answers
    STDMETHODIMP GetRange(long property, long* min, long* max, long* step, long* defaultValue,
                          long* capsFlags) override;
    STDMETHODIMP Set(long property, long value, long flags) override;
    STDMETHODIMP Get(long property, long* value, long* flags) override;
    // IKsPropertySet: every method is the subclass's
    using IKsPropertySet::Get;
    using IKsPropertySet::Set;

protected:
    // Made without a reference; the first holder takes it.
    XuTestCamera() = default;
    virtual ~XuTestCamera() = default;

    // Whether the camera offers these (IBaseFilter, IPersistPropertyBag and IKsControl always).
    virtual bool HasTopology() const = 0;
    virtual bool HasPropertySet() const = 0;
    virtual bool HasProcAmp() const = 0;

private:
    ULONG m_refs = 0;
};

}  // namespace kavrel_test
