#include "ExtensionUnit.h"

#include <glimmora/CameraConfig.h>

#include <vfwmsgs.h>

namespace testbed {

using namespace glimmora;

namespace {

const wchar_t kAddressValue[] = L"XU Address";
const HRESULT kWrongDirection = HRESULT_FROM_WIN32(ERROR_INVALID_FUNCTION);

}  // namespace

ExtensionUnit::ExtensionUnit(HardwareState& state, BridgeChip& bridge, ImageSensor& sensor, Eeprom& eeprom)
    : m_state(state), m_bridge(bridge), m_sensor(sensor), m_eeprom(eeprom) {}

bool ExtensionUnit::IsControl(ULONG selector) {
    return CanGet(selector) || CanSet(selector);
}

bool ExtensionUnit::CanGet(ULONG selector) {
    return selector == XU_BRIDGE_READ || selector == XU_EEPROM_DATA || selector == XU_SENSOR_DATA;
}

bool ExtensionUnit::CanSet(ULONG selector) {
    return selector == XU_ADDRESS || selector == XU_BRIDGE_WRITE || selector == XU_EEPROM_DATA ||
           selector == XU_SENSOR_DATA;
}

uint16_t ExtensionUnit::Address() const {
    uint8_t bytes[2] = {0, 0};
    if (!m_state.Load(kAddressValue, bytes, sizeof(bytes))) return 0;
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

bool ExtensionUnit::SetAddress(uint16_t address) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(address >> 8)};
    return m_state.Store(kAddressValue, bytes, sizeof(bytes));
}

bool ExtensionUnit::TwoByteWidth() const {
    return m_bridge.Read(BridgeEepromWidthRegister) == 2;
}

HRESULT ExtensionUnit::Get(ULONG selector, uint8_t data[2]) {
    if (!IsControl(selector)) return E_PROP_ID_UNSUPPORTED;
    if (!CanGet(selector)) return kWrongDirection;
    const uint16_t address = Address();
    switch (selector) {
    case XU_BRIDGE_READ:
        data[0] = m_bridge.Read(address);
        data[1] = 0;
        return S_OK;
    case XU_SENSOR_DATA: {
        const uint16_t value = m_sensor.Read(address);
        data[0] = static_cast<uint8_t>(value & 0xFF);
        data[1] = static_cast<uint8_t>(value >> 8);
        return S_OK;
    }
    default: {  // XU_EEPROM_DATA
        const bool pair = TwoByteWidth();
        data[0] = m_eeprom.Read(address);
        data[1] = pair ? m_eeprom.Read(static_cast<uint16_t>(address + 1)) : 0;
        return SetAddress(static_cast<uint16_t>(address + (pair ? 2 : 1))) ? S_OK : E_FAIL;
    }
    }
}

HRESULT ExtensionUnit::Set(ULONG selector, const uint8_t data[2]) {
    if (!IsControl(selector)) return E_PROP_ID_UNSUPPORTED;
    if (!CanSet(selector)) return kWrongDirection;
    if (selector == XU_ADDRESS) return SetAddress(static_cast<uint16_t>(data[0] | (data[1] << 8))) ? S_OK : E_FAIL;

    const uint16_t address = Address();
    bool stored = true;
    switch (selector) {
    case XU_BRIDGE_WRITE:
        stored = m_bridge.Write(address, data[0]);
        break;
    case XU_SENSOR_DATA:
        stored = m_sensor.Write(address, static_cast<uint16_t>(data[0] | (data[1] << 8)));
        break;
    default: {  // XU_EEPROM_DATA
        const bool pair = TwoByteWidth();
        stored = m_eeprom.Write(address, data[0]);
        if (stored && pair) stored = m_eeprom.Write(static_cast<uint16_t>(address + 1), data[1]);
        if (stored) stored = SetAddress(static_cast<uint16_t>(address + (pair ? 2 : 1)));
        break;
    }
    }
    return stored ? S_OK : E_FAIL;
}

}  // namespace testbed
