// FakeXuCamera: a camera filter's kernel-streaming side for unit tests of the library's probe
// and transfers. A personality of the test bed (its options text) gives the topology
// (IKsTopologyInfo, absent with "notopology") and the bridge chip's id; IKsControl and
// IKsPropertySet reach the test bed's extension unit over in-memory hardware. It records every
// control transfer and can fail one transfer or answer reads without data, as a faulty driver
// would. IBaseFilter is there only to be held; its methods do nothing. Test thread only.
#pragma once

#include <sdk/vidcap.h>
#include <wrl/client.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "CameraHardware.h"

namespace kavrel_test {

class FakeXuCamera : public IBaseFilter, public IKsControl, public IKsPropertySet, public IKsTopologyInfo {
public:
    static Microsoft::WRL::ComPtr<FakeXuCamera> Create(const wchar_t* options = L"");
    // The topology index the extension unit answers on in access mode 2.
    ULONG ExtensionNode() const { return m_extensionNode; }

    testbed::CameraHardware& Hardware() { return *m_hardware; }

    // The transfers so far, one word each: A<address> (XU_ADDRESS), b / B<byte> (bridge read /
    // write), e / E<byte><byte> (EEPROM port), s / S<byte><byte> (sensor), in hex.
    std::string Trace() const;
    void ClearTrace() { m_trace.clear(); }
    size_t TransferCount() const { return m_transfers; }

    // Transfer number `index` (from 0, counted from now) fails after scribbling over the
    // caller's data; -1 for none.
    void FailTransfer(int index);
    // Reads succeed but hand back no data.
    void AnswerReadsEmpty(bool empty) { m_emptyReads = empty; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IBaseFilter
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
    // IKsTopologyInfo
    STDMETHODIMP get_NumCategories(DWORD* count) override;
    STDMETHODIMP get_Category(DWORD index, GUID* category) override;
    STDMETHODIMP get_NumConnections(DWORD* count) override;
    STDMETHODIMP get_ConnectionInfo(DWORD index, KSTOPOLOGY_CONNECTION* connection) override;
    STDMETHODIMP get_NodeName(DWORD node, WCHAR* name, DWORD size, DWORD* length) override;
    STDMETHODIMP get_NumNodes(DWORD* count) override;
    STDMETHODIMP get_NodeType(DWORD node, GUID* type) override;
    STDMETHODIMP CreateNodeInstance(DWORD node, REFIID iid, void** object) override;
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

private:
    explicit FakeXuCamera(const testbed::CameraPersonality& personality);
    virtual ~FakeXuCamera() = default;

    // False when this transfer is the one to fail.
    bool Count();
    void Record(ULONG selector, bool write, const uint8_t* bytes);

    std::atomic<ULONG> m_refs{1};
    std::unique_ptr<testbed::CameraHardware> m_hardware;
    ULONG m_extensionNode = 0;
    bool m_hasTopology = false;
    std::vector<testbed::TopologyNode> m_nodes;
    std::string m_trace;
    size_t m_transfers = 0;
    long m_failAt = -1;
    bool m_emptyReads = false;
};

}  // namespace kavrel_test
