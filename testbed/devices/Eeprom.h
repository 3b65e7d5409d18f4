// Eeprom: the camera's 64 KiB configuration EEPROM. Content lives in the HardwareState in
// 256-byte pages; a page never written holds the factory content (FactoryByte). Writes take
// effect only while the bridge has the EEPROM prepared for writing (FF98h bit 2 set and FF96h
// bit 2 clear); otherwise the part is write-protected and a write changes nothing, as on the
// real chip. Callers serialise access.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BridgeChip.h"
#include "HardwareState.h"

namespace testbed {

class Eeprom {
public:
    static constexpr wchar_t kFactoryManufacturer[] = L"Kavrel Imaging";
    // Sum of the eight bytes at 230h in the factory content: the descriptor sits at 254h + 14h.
    static constexpr uint16_t kFactoryStringOffset = 0x14;
    static constexpr uint8_t kFactoryFirmware244 = 0x07;
    static constexpr uint8_t kFactoryFirmware245 = 0x01;

    Eeprom(HardwareState& state, const BridgeChip& bridge);

    uint8_t Read(uint16_t address) const;
    // False when the state could not be stored; true also when write protection swallowed it.
    bool Write(uint16_t address, uint8_t value);
    bool WriteEnabled() const;

    // Factory content: the signature, the eight offset bytes, the firmware version, the
    // manufacturer string descriptor; every other byte FFh (erased).
    static uint8_t FactoryByte(uint16_t address);
    static std::vector<uint8_t> FactoryImage();

private:
    static constexpr size_t kPageSize = 256;
    bool LoadPage(uint16_t address, uint8_t* page) const;
    static std::wstring PageName(uint16_t address);

    HardwareState& m_state;
    const BridgeChip& m_bridge;
};

}  // namespace testbed
