// ImageSensor: the image sensor behind the bridge chip, 16-bit registers at 16-bit addresses.
// Its version registers (000Ah high byte, 000Bh low byte) answer the sensor version only while
// the bridge's SensorVersionRegister holds SensorVersionPreValue, which is why a host brackets
// the two reads with the pre and post values; otherwise they read as plain registers.
// Callers serialise access.
#pragma once

#include <cstdint>
#include <string>

#include "BridgeChip.h"
#include "HardwareState.h"

namespace testbed {

class ImageSensor {
public:
    static constexpr uint16_t kVersion = 0x2640;

    ImageSensor(HardwareState& state, const BridgeChip& bridge);

    uint16_t Read(uint16_t reg) const;
    // False when the state could not be stored. The version registers ignore writes while
    // they show the version.
    bool Write(uint16_t reg, uint16_t value);

    static std::wstring ValueName(uint16_t reg);

private:
    bool VersionSelected() const;

    HardwareState& m_state;
    const BridgeChip& m_bridge;
};

}  // namespace testbed
