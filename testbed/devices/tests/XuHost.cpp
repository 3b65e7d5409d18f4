#include "XuHost.h"

#include <wrl/client.h>

#include <glimmora/CameraConfig.h>

namespace testbed_test {

using namespace glimmora;

// The requests of both access modes, with the signatures of IKsControl and IKsPropertySet.
class XuChannel {
public:
    virtual ~XuChannel() = default;
    virtual HRESULT KsProperty(KSPROPERTY* property, ULONG propertyLength, void* data, ULONG dataLength,
                               ULONG* bytesReturned) = 0;
    virtual HRESULT PropertySetGet(REFGUID set, ULONG id, void* instance, ULONG instanceLength, void* data,
                                   ULONG dataLength, ULONG* bytesReturned) = 0;
    virtual HRESULT PropertySetSet(REFGUID set, ULONG id, void* instance, ULONG instanceLength, void* data,
                                   ULONG dataLength) = 0;
};

namespace {

class TransportChannel : public XuChannel {
public:
    explicit TransportChannel(testbed::ExtensionUnitTransport& transport) : m_transport(transport) {}
    HRESULT KsProperty(KSPROPERTY* property, ULONG propertyLength, void* data, ULONG dataLength,
                       ULONG* bytesReturned) override {
        return m_transport.KsProperty(property, propertyLength, data, dataLength, bytesReturned);
    }
    HRESULT PropertySetGet(REFGUID set, ULONG id, void* instance, ULONG instanceLength, void* data, ULONG dataLength,
                           ULONG* bytesReturned) override {
        return m_transport.PropertySetGet(set, id, instance, instanceLength, data, dataLength, bytesReturned);
    }
    HRESULT PropertySetSet(REFGUID set, ULONG id, void* instance, ULONG instanceLength, void* data,
                           ULONG dataLength) override {
        return m_transport.PropertySetSet(set, id, instance, instanceLength, data, dataLength);
    }

private:
    testbed::ExtensionUnitTransport& m_transport;
};

class ComChannel : public XuChannel {
public:
    explicit ComChannel(IUnknown* camera) {
        camera->QueryInterface(IID_PPV_ARGS(&m_control));
        camera->QueryInterface(IID_PPV_ARGS(&m_properties));
    }
    HRESULT KsProperty(KSPROPERTY* property, ULONG propertyLength, void* data, ULONG dataLength,
                       ULONG* bytesReturned) override {
        return m_control ? m_control->KsProperty(property, propertyLength, data, dataLength, bytesReturned)
                         : E_NOINTERFACE;
    }
    HRESULT PropertySetGet(REFGUID set, ULONG id, void* instance, ULONG instanceLength, void* data, ULONG dataLength,
                           ULONG* bytesReturned) override {
        return m_properties ? m_properties->Get(set, id, instance, instanceLength, data, dataLength, bytesReturned)
                            : E_NOINTERFACE;
    }
    HRESULT PropertySetSet(REFGUID set, ULONG id, void* instance, ULONG instanceLength, void* data,
                           ULONG dataLength) override {
        return m_properties ? m_properties->Set(set, id, instance, instanceLength, data, dataLength) : E_NOINTERFACE;
    }

private:
    Microsoft::WRL::ComPtr<IKsControl> m_control;
    Microsoft::WRL::ComPtr<IKsPropertySet> m_properties;
};

}  // namespace

XuHost::XuHost(testbed::ExtensionUnitTransport& transport, AccessMode mode, ULONG node)
    : m_channel(std::make_unique<TransportChannel>(transport)), m_mode(mode), m_node(node) {}

XuHost::XuHost(IUnknown* camera, AccessMode mode, ULONG node)
    : m_channel(std::make_unique<ComChannel>(camera)), m_mode(mode), m_node(node) {}

XuHost::~XuHost() = default;
XuHost::XuHost(XuHost&&) noexcept = default;

HRESULT XuHost::Read(ULONG selector, uint8_t data[2]) {
    data[0] = data[1] = 0;
    ULONG returned = 0;
    if (m_mode == AccessMode::PropertySet) {
        XuPropertyBlock block = {};
        block.set = kXuPropertySet;
        block.id = selector - 1;
        block.flags = kXuBlockRead;
        HRESULT hr = m_channel->PropertySetGet(kXuPropertySet, selector - 1, &block, sizeof(block), &block,
                                               sizeof(block), &returned);
        if (FAILED(hr)) return hr;
        data[0] = block.value[0];
        data[1] = block.value[1];
        return hr;
    }
    KSP_NODE node = {};
    node.Property.Set = kXuPropertySet;
    node.Property.Id = selector;
    node.Property.Flags = kXuNodeReadFlags;
    node.NodeId = m_node;
    return m_channel->KsProperty(&node.Property, sizeof(node), data, 2, &returned);
}

HRESULT XuHost::Write(ULONG selector, uint8_t b0, uint8_t b1) {
    if (m_mode == AccessMode::PropertySet) {
        XuPropertyBlock block = {};
        block.set = kXuPropertySet;
        block.id = selector - 1;
        block.flags = kXuBlockWrite;
        block.value[0] = b0;
        block.value[1] = b1;
        return m_channel->PropertySetSet(kXuPropertySet, selector - 1, &block, sizeof(block), &block, sizeof(block));
    }
    KSP_NODE node = {};
    node.Property.Set = kXuPropertySet;
    node.Property.Id = selector;
    node.Property.Flags = kXuNodeWriteFlags;
    node.NodeId = m_node;
    uint8_t data[2] = {b0, b1};
    ULONG returned = 0;
    return m_channel->KsProperty(&node.Property, sizeof(node), data, 2, &returned);
}

HRESULT XuHost::Address(uint16_t address) {
    return Write(XU_ADDRESS, static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(address >> 8));
}

uint8_t XuHost::ReadBridge(uint16_t reg) {
    Address(reg);
    uint8_t data[2];
    Read(XU_BRIDGE_READ, data);
    return data[0];
}

void XuHost::WriteBridge(uint16_t reg, uint8_t value) {
    Address(reg);
    Write(XU_BRIDGE_WRITE, value, 0);
}

std::vector<uint8_t> XuHost::ReadEeprom(uint16_t address, uint16_t count) {
    std::vector<uint8_t> buffer(count);
    uint8_t data[2];
    if (count == 1) {
        Address(address);
        Read(XU_EEPROM_DATA, data);
        buffer[0] = data[0];
        return buffer;
    }
    WriteBridge(BridgeEepromWidthRegister, 2);
    Address(address);
    for (uint16_t i = 0; i < count / 2; ++i) {
        Read(XU_EEPROM_DATA, data);
        buffer[2 * i] = data[0];
        buffer[2 * i + 1] = data[1];
    }
    WriteBridge(BridgeEepromWidthRegister, 1);
    if (count % 2) {
        const uint16_t last = static_cast<uint16_t>(address + count - 1);
        Address(last);
        Read(XU_EEPROM_DATA, data);
        buffer[count - 1] = data[0];
    }
    return buffer;
}

void XuHost::WriteEeprom(uint16_t address, const std::vector<uint8_t>& bytes) {
    WriteBridge(BridgeEepromWriteEnableRegister, ReadBridge(BridgeEepromWriteEnableRegister) | BridgeEepromPrepareBit);
    WriteBridge(BridgeEepromWriteProtectRegister,
                ReadBridge(BridgeEepromWriteProtectRegister) & static_cast<uint8_t>(~BridgeEepromPrepareBit));
    const uint16_t count = static_cast<uint16_t>(bytes.size());
    if (count == 1) {
        Address(address);
        Write(XU_EEPROM_DATA, bytes[0], 0);
        return;
    }
    WriteBridge(BridgeEepromWidthRegister, 2);
    Address(address);
    for (uint16_t i = 0; i < count / 2; ++i) Write(XU_EEPROM_DATA, bytes[2 * i], bytes[2 * i + 1]);
    WriteBridge(BridgeEepromWidthRegister, 1);
    if (count % 2) {
        const uint16_t last = static_cast<uint16_t>(address + count - 1);
        Address(last);
        Write(XU_EEPROM_DATA, bytes[count - 1], 0);
    }
}

uint16_t XuHost::SensorVersion() {
    uint8_t high[2], low[2];
    const bool ok = SUCCEEDED(Write(XU_ADDRESS, SensorVersionRegister & 0xFF, SensorVersionRegister >> 8)) &&
                    SUCCEEDED(Write(XU_BRIDGE_WRITE, SensorVersionPreValue, 0)) &&
                    SUCCEEDED(Write(XU_ADDRESS, SensorVersionHighRegister & 0xFF, 0)) &&
                    SUCCEEDED(Read(XU_SENSOR_DATA, high)) &&
                    SUCCEEDED(Write(XU_ADDRESS, SensorVersionLowRegister & 0xFF, 0)) &&
                    SUCCEEDED(Read(XU_SENSOR_DATA, low)) &&
                    SUCCEEDED(Write(XU_ADDRESS, SensorVersionRegister & 0xFF, SensorVersionRegister >> 8)) &&
                    SUCCEEDED(Write(XU_BRIDGE_WRITE, SensorVersionPostValue, 0));
    return ok ? static_cast<uint16_t>(high[0] * 256 + low[0]) : 0;
}

}  // namespace testbed_test
