// BridgeChip: the camera controller's register file (16-bit addresses, 8-bit registers) as the
// extension unit reaches it. Registers keep their values in the HardwareState, so they survive
// the COM instance like real hardware; a register never written holds its power-on value.
// BridgeIdRegister is read-only and answers the chip's id byte. Callers serialise access.
#pragma once

#include <cstdint>
#include <string>

#include "HardwareState.h"

namespace testbed {

class BridgeChip {
public:
    // idValue: what BridgeIdRegister answers (BridgeIdValue on a healthy chip).
    BridgeChip(HardwareState& state, uint8_t idValue);

    uint8_t Read(uint16_t reg) const;
    // False when the state could not be stored. Writes to the id register are ignored.
    bool Write(uint16_t reg, uint8_t value);

    // The value a register holds after power-on: the EEPROM transfer width is 1, the EEPROM
    // write protection is on (FF96h bit 2 set, FF98h bit 2 clear), the sensor-version bracket
    // register holds its post value; every other register is 0.
    static uint8_t PowerOnValue(uint16_t reg);
    static std::wstring ValueName(uint16_t reg);

private:
    HardwareState& m_state;
    uint8_t m_idValue;
};

}  // namespace testbed
