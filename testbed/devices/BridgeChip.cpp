#include "BridgeChip.h"

#include <glimmora/CameraConfig.h>

#include <cwchar>

namespace testbed {

using namespace glimmora;

BridgeChip::BridgeChip(HardwareState& state, uint8_t idValue) : m_state(state), m_idValue(idValue) {}

uint8_t BridgeChip::Read(uint16_t reg) const {
    if (reg == BridgeIdRegister) return m_idValue;
    uint8_t value = 0;
    if (!m_state.Load(ValueName(reg), &value, sizeof(value))) value = PowerOnValue(reg);
    return value;
}

bool BridgeChip::Write(uint16_t reg, uint8_t value) {
    if (reg == BridgeIdRegister) return true;
    return m_state.Store(ValueName(reg), &value, sizeof(value));
}

uint8_t BridgeChip::PowerOnValue(uint16_t reg) {
    switch (reg) {
    case BridgeEepromWidthRegister:
        return 1;
    case BridgeEepromWriteProtectRegister:
        return 0x24;
    case BridgeEepromWriteEnableRegister:
        return 0x10;
    case SensorVersionRegister:
        return SensorVersionPostValue;
    default:
        return 0;
    }
}

std::wstring BridgeChip::ValueName(uint16_t reg) {
    wchar_t name[16];
    _snwprintf(name, 16, L"Bridge %04X", reg);
    name[15] = 0;
    return name;
}

}  // namespace testbed
