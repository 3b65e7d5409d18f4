// ExtensionUnit: the camera firmware's vendor extension unit, the one path from a host to the
// bridge chip, the image sensor and the EEPROM. Five controls of two data bytes each
// (glimmora::XuSelector). XU_ADDRESS sets the 16-bit address the other controls use; the
// EEPROM data port moves data in the width that the bridge's transfer-width register selects
// (2 bytes while it holds 2, else 1) and moves the address on by that width after each access,
// wrapping past FFFFh. The address is hardware state too. Callers serialise access.
#pragma once

#include <windows.h>

#include <cstdint>

#include "BridgeChip.h"
#include "Eeprom.h"
#include "HardwareState.h"
#include "ImageSensor.h"

namespace testbed {

class ExtensionUnit {
public:
    ExtensionUnit(HardwareState& state, BridgeChip& bridge, ImageSensor& sensor, Eeprom& eeprom);

    // S_OK with the control's two bytes; E_PROP_ID_UNSUPPORTED for an unknown selector,
    // HRESULT_FROM_WIN32(ERROR_INVALID_FUNCTION) for a write-only control, E_FAIL when the
    // hardware state cannot be stored.
    HRESULT Get(ULONG selector, uint8_t data[2]);
    // The same results; HRESULT_FROM_WIN32(ERROR_INVALID_FUNCTION) for a read-only control.
    HRESULT Set(ULONG selector, const uint8_t data[2]);

    static bool IsControl(ULONG selector);
    static bool CanGet(ULONG selector);
    static bool CanSet(ULONG selector);

    uint16_t Address() const;

private:
    bool SetAddress(uint16_t address);
    bool TwoByteWidth() const;

    HardwareState& m_state;
    BridgeChip& m_bridge;
    ImageSensor& m_sensor;
    Eeprom& m_eeprom;
};

}  // namespace testbed
