// FakeXuCamera: a camera filter's kernel-streaming side for unit tests of the library's probe
// and transfers (XuTestCamera with the test bed's hardware). A personality of the test bed (its
// options text) gives the topology (IKsTopologyInfo, absent with "notopology") and the bridge
// chip's id; IKsControl and IKsPropertySet reach the test bed's extension unit over in-memory
// hardware. It records every control transfer and can fail one transfer or answer reads
// without data, as a faulty driver would. Test thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CameraHardware.h"
#include "XuTestCamera.h"

namespace kavrel_test {

class FakeXuCamera : public XuTestCamera {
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

    // IKsTopologyInfo
    STDMETHODIMP get_NumNodes(DWORD* count) override;
    STDMETHODIMP get_NodeType(DWORD node, GUID* type) override;
    // IKsControl
    STDMETHODIMP KsProperty(PKSPROPERTY property, ULONG propertyLength, LPVOID data, ULONG dataLength,
                            ULONG* bytesReturned) override;
    // IKsPropertySet
    STDMETHODIMP Set(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data,
                     DWORD dataLength) override;
    STDMETHODIMP Get(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data, DWORD dataLength,
                     DWORD* bytesReturned) override;
    STDMETHODIMP QuerySupported(REFGUID set, DWORD id, DWORD* typeSupport) override;
    using XuTestCamera::Get;
    using XuTestCamera::Set;

protected:
    bool HasTopology() const override { return m_hasTopology; }
    bool HasPropertySet() const override { return true; }
    bool HasProcAmp() const override { return false; }

private:
    explicit FakeXuCamera(const testbed::CameraPersonality& personality);

    // False when this transfer is the one to fail.
    bool Count();
    void Record(ULONG selector, bool write, const uint8_t* bytes);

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
