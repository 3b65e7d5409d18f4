#include "CameraHardware.h"

#include "RegistryHardwareState.h"

namespace testbed {

CameraHardware::CameraHardware(std::unique_ptr<HardwareState> state, const CameraPersonality& personality)
    : m_state(std::move(state)),
      m_bridge(*m_state, personality.BridgeIdAnswer()),
      m_sensor(*m_state, m_bridge),
      m_eeprom(*m_state, m_bridge),
      m_unit(*m_state, m_bridge, m_sensor, m_eeprom),
      m_transport(m_unit, personality.ExtensionNode()),
      m_procAmp(*m_state, personality.HasGain(), personality.RefusesSet()) {}

std::unique_ptr<CameraHardware> CameraHardware::InRegistry(const CameraPersonality& personality) {
    auto state = std::make_unique<RegistryHardwareState>(
        HKEY_CURRENT_USER, RegistryHardwareState::KeyPathFor(personality.HardwareKey()));
    return std::make_unique<CameraHardware>(std::move(state), personality);
}

}  // namespace testbed
