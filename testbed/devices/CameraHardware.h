// CameraHardware: one simulated camera's hardware behind its extension unit and its video
// processing amplifier, assembled for a personality over a HardwareState. Not thread-safe:
// the owning filter serialises every call.
#pragma once

#include <memory>

#include "BridgeChip.h"
#include "CameraPersonality.h"
#include "Eeprom.h"
#include "ExtensionUnit.h"
#include "FormatRequest.h"
#include "ExtensionUnitTransport.h"
#include "HardwareState.h"
#include "ImageSensor.h"
#include "VideoProcAmpModel.h"

namespace testbed {

class CameraHardware {
public:
    CameraHardware(std::unique_ptr<HardwareState> state, const CameraPersonality& personality);
    CameraHardware(const CameraHardware&) = delete;
    CameraHardware& operator=(const CameraHardware&) = delete;

    // The hardware of this personality kept in the prefix registry (RegistryHardwareState).
    static std::unique_ptr<CameraHardware> InRegistry(const CameraPersonality& personality);

    BridgeChip& Bridge() { return m_bridge; }
    ImageSensor& Sensor() { return m_sensor; }
    Eeprom& Rom() { return m_eeprom; }
    ExtensionUnit& Unit() { return m_unit; }
    ExtensionUnitTransport& Transport() { return m_transport; }
    VideoProcAmpModel& ProcAmp() { return m_procAmp; }
    // Keeps the last SetFormat request with the hardware state, for tests (FormatRequest).
    bool RecordFormatRequest(const FormatRequest& request) {
        return m_state->Store(FormatRequest::kValueName, &request, sizeof(request));
    }

private:
    std::unique_ptr<HardwareState> m_state;
    BridgeChip m_bridge;
    ImageSensor m_sensor;
    Eeprom m_eeprom;
    ExtensionUnit m_unit;
    ExtensionUnitTransport m_transport;
    VideoProcAmpModel m_procAmp;
};

}  // namespace testbed
