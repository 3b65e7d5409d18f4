#include "ImageSensor.h"

#include <glimmora/CameraConfig.h>

#include <cwchar>

namespace testbed {

using namespace glimmora;

ImageSensor::ImageSensor(HardwareState& state, const BridgeChip& bridge) : m_state(state), m_bridge(bridge) {}

bool ImageSensor::VersionSelected() const {
    return m_bridge.Read(SensorVersionRegister) == SensorVersionPreValue;
}

uint16_t ImageSensor::Read(uint16_t reg) const {
    if (VersionSelected()) {
        if (reg == SensorVersionHighRegister) return kVersion >> 8;
        if (reg == SensorVersionLowRegister) return kVersion & 0xFF;
    }
    uint8_t bytes[2] = {0, 0};
    if (!m_state.Load(ValueName(reg), bytes, sizeof(bytes))) return 0;
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

bool ImageSensor::Write(uint16_t reg, uint16_t value) {
    if (VersionSelected() && (reg == SensorVersionHighRegister || reg == SensorVersionLowRegister)) return true;
    const uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    return m_state.Store(ValueName(reg), bytes, sizeof(bytes));
}

std::wstring ImageSensor::ValueName(uint16_t reg) {
    wchar_t name[16];
    _snwprintf(name, 16, L"Sensor %04X", reg);
    name[15] = 0;
    return name;
}

}  // namespace testbed
