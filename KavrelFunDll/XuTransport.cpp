#include "XuTransport.h"

#include <glimmora/CameraConfig.h>

#include "CameraDevice.h"

namespace kavrel {

using namespace glimmora;

namespace {

KSP_NODE NodeRequest(ULONG selector, ULONG flags) {
    KSP_NODE node = {};
    node.Property.Set = kXuPropertySet;
    node.Property.Id = selector;
    node.Property.Flags = flags;
    node.NodeId = XuNodeId;
    node.Reserved = 0;
    return node;
}

XuPropertyBlock BlockRequest(ULONG selector, uint32_t flags) {
    XuPropertyBlock block = {};
    block.set = kXuPropertySet;
    block.id = selector - 1;
    block.flags = flags;
    return block;
}

uint8_t ReadEepromByte(uint16_t address) {
    WriteXuAddress(address);
    uint8_t data[2];
    ReadXuControl(XU_EEPROM_DATA, data);
    return data[0];
}

void WriteEepromByte(uint16_t address, uint8_t value) {
    WriteXuAddress(address);
    const uint8_t data[2] = {value, 0};
    WriteXuControl(XU_EEPROM_DATA, data);
}

}  // namespace

int ReadXuControl(ULONG selector, uint8_t data[2]) {
    data[0] = 0;
    data[1] = 0;
    if (XuAccessMode == XuAccessPropertySet && CameraKsPropertySet) {
        // The driver takes the request from the block and answers into the same block.
        XuPropertyBlock block = BlockRequest(selector, kXuBlockRead);
        DWORD got = 0;
        if (FAILED(CameraKsPropertySet->Get(kXuPropertySet, selector - 1, &block, sizeof(block), &block,
                                            sizeof(block), &got)))
            return 0;
        data[0] = block.value[0];
        data[1] = block.value[1];
        return 1;
    }
    if (XuAccessMode == XuAccessNode && CameraKsControl) {
        KSP_NODE node = NodeRequest(selector, kXuNodeReadFlags);
        ULONG returned = 0;
        if (SUCCEEDED(CameraKsControl->KsProperty(&node.Property, sizeof(node), data, kXuControlSize, &returned)))
            return 1;
        // The driver answers in place: whatever a failed request left there is not the control's.
        data[0] = 0;
        data[1] = 0;
        return 0;
    }
    return 0;
}

int WriteXuControl(ULONG selector, const uint8_t data[2]) {
    if (XuAccessMode == XuAccessPropertySet && CameraKsPropertySet) {
        XuPropertyBlock block = BlockRequest(selector, kXuBlockWrite);
        block.value[0] = data[0];
        block.value[1] = data[1];
        return SUCCEEDED(CameraKsPropertySet->Set(kXuPropertySet, selector - 1, &block, sizeof(block), &block,
                                                  sizeof(block)))
                   ? 1
                   : 0;
    }
    if (XuAccessMode == XuAccessNode && CameraKsControl) {
        KSP_NODE node = NodeRequest(selector, kXuNodeWriteFlags);
        uint8_t bytes[2] = {data[0], data[1]};
        ULONG returned = 0;
        return SUCCEEDED(CameraKsControl->KsProperty(&node.Property, sizeof(node), bytes, kXuControlSize, &returned))
                   ? 1
                   : 0;
    }
    return 0;
}

int WriteXuAddress(uint16_t address) {
    const uint8_t data[2] = {static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(address >> 8)};
    return WriteXuControl(XU_ADDRESS, data);
}

int ReadBridgeRegister(uint16_t reg, uint8_t* value) {
    if (XuAccessMode <= XuAccessNone) return 0;
    WriteXuAddress(reg);
    uint8_t data[2] = {0, 0};
    ReadXuControl(XU_BRIDGE_READ, data);
    *value = data[0];
    return 1;
}

int WriteBridgeRegister(uint16_t reg, uint8_t value) {
    if (XuAccessMode <= XuAccessNone) return 0;
    WriteXuAddress(reg);
    const uint8_t data[2] = {value, 0};
    WriteXuControl(XU_BRIDGE_WRITE, data);
    return 1;
}

int ReadEepromBlock(uint16_t address, uint16_t count, uint8_t* buffer) {
    if (XuAccessMode <= XuAccessNone) return 0;
    if (count == 1) {
        // A single byte relies on the transfer width being 1 already.
        buffer[0] = ReadEepromByte(address);
        return 1;
    }
    WriteBridgeRegister(BridgeEepromWidthRegister, 2);
    WriteXuAddress(address);
    // The device moves its address on by two after each pair.
    for (unsigned i = 0; i + 1 < count; i += 2) {
        uint8_t data[2];
        ReadXuControl(XU_EEPROM_DATA, data);
        buffer[i] = data[0];
        buffer[i + 1] = data[1];
    }
    WriteBridgeRegister(BridgeEepromWidthRegister, 1);
    if (count % 2 != 0) buffer[count - 1] = ReadEepromByte(static_cast<uint16_t>(address + count - 1));
    return 1;
}

int WriteEepromBlock(uint16_t address, uint16_t count, const uint8_t* bytes) {
    if (XuAccessMode <= XuAccessNone) return 0;
    uint8_t reg = 0;
    ReadBridgeRegister(BridgeEepromWriteEnableRegister, &reg);
    WriteBridgeRegister(BridgeEepromWriteEnableRegister, static_cast<uint8_t>(reg | BridgeEepromPrepareBit));
    reg = 0;
    ReadBridgeRegister(BridgeEepromWriteProtectRegister, &reg);
    WriteBridgeRegister(BridgeEepromWriteProtectRegister, static_cast<uint8_t>(reg & ~BridgeEepromPrepareBit));

    if (count == 1) {
        WriteEepromByte(address, bytes[0]);
        return 1;
    }
    WriteBridgeRegister(BridgeEepromWidthRegister, 2);
    WriteXuAddress(address);
    for (unsigned i = 0; i + 1 < count; i += 2) {
        const uint8_t data[2] = {bytes[i], bytes[i + 1]};
        WriteXuControl(XU_EEPROM_DATA, data);
    }
    WriteBridgeRegister(BridgeEepromWidthRegister, 1);
    if (count % 2 != 0) WriteEepromByte(static_cast<uint16_t>(address + count - 1), bytes[count - 1]);
    return 1;
}

}  // namespace kavrel
