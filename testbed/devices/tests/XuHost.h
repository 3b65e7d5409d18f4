// XuHost: a host of the extension unit for tests, doing what the camera function library does
// (control transfers in access mode 1 or 2, bridge registers, EEPROM blocks with the transfer
// width and write preparation, the sensor-version bracket), so that every host-side rule is
// shown to have its device side. It reaches the unit either through the device model's
// transport or through a camera's IKsControl and IKsPropertySet, as the library does.
#pragma once

#include <dshow.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ExtensionUnitTransport.h"

namespace testbed_test {

enum class AccessMode { PropertySet = 1, NodeControl = 2 };

class XuChannel;

class XuHost {
public:
    XuHost(testbed::ExtensionUnitTransport& transport, AccessMode mode, ULONG node);
    // Through the camera's IKsControl (mode 2) or IKsPropertySet (mode 1).
    XuHost(IUnknown* camera, AccessMode mode, ULONG node);
    ~XuHost();
    XuHost(XuHost&&) noexcept;

    HRESULT Read(ULONG selector, uint8_t data[2]);
    HRESULT Write(ULONG selector, uint8_t b0, uint8_t b1);
    HRESULT Address(uint16_t address);

    uint8_t ReadBridge(uint16_t reg);
    void WriteBridge(uint16_t reg, uint8_t value);
    std::vector<uint8_t> ReadEeprom(uint16_t address, uint16_t count);
    void WriteEeprom(uint16_t address, const std::vector<uint8_t>& bytes);
    // 0 on any failed transfer, as the library answers.
    uint16_t SensorVersion();

private:
    std::unique_ptr<XuChannel> m_channel;
    AccessMode m_mode;
    ULONG m_node;
};

}  // namespace testbed_test
