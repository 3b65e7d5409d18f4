#include "Eeprom.h"

#include <glimmora/CameraConfig.h>

#include <cwchar>

namespace testbed {

using namespace glimmora;

namespace {

constexpr uint8_t kFactoryOffsetBytes[kEepromStringOffsetCount] = {0x02, 0x04, 0x06, 0x08, 0, 0, 0, 0};
static_assert(0x02 + 0x04 + 0x06 + 0x08 == Eeprom::kFactoryStringOffset, "offset bytes sum to the string offset");

}  // namespace

Eeprom::Eeprom(HardwareState& state, const BridgeChip& bridge) : m_state(state), m_bridge(bridge) {}

bool Eeprom::WriteEnabled() const {
    return (m_bridge.Read(BridgeEepromWriteEnableRegister) & BridgeEepromPrepareBit) != 0 &&
           (m_bridge.Read(BridgeEepromWriteProtectRegister) & BridgeEepromPrepareBit) == 0;
}

uint8_t Eeprom::Read(uint16_t address) const {
    uint8_t page[kPageSize];
    if (!LoadPage(address, page)) return FactoryByte(address);
    return page[address % kPageSize];
}

bool Eeprom::Write(uint16_t address, uint8_t value) {
    if (!WriteEnabled()) return true;
    uint8_t page[kPageSize];
    if (!LoadPage(address, page)) {
        const uint16_t first = static_cast<uint16_t>(address - address % kPageSize);
        for (size_t i = 0; i < kPageSize; ++i) page[i] = FactoryByte(static_cast<uint16_t>(first + i));
    }
    page[address % kPageSize] = value;
    return m_state.Store(PageName(address), page, sizeof(page));
}

bool Eeprom::LoadPage(uint16_t address, uint8_t* page) const {
    return m_state.Load(PageName(address), page, kPageSize);
}

std::wstring Eeprom::PageName(uint16_t address) {
    wchar_t name[16];
    _snwprintf(name, 16, L"EEPROM %02X", address / kPageSize);
    name[15] = 0;
    return name;
}

uint8_t Eeprom::FactoryByte(uint16_t address) {
    if (address < kEepromSignatureAddress + sizeof(EEPROM_SIGNATURE)) return EEPROM_SIGNATURE[address];
    if (address >= kEepromStringOffsetAddress && address < kEepromStringOffsetAddress + kEepromStringOffsetCount)
        return kFactoryOffsetBytes[address - kEepromStringOffsetAddress];
    if (address == kEepromFirmwareVersionAddress) return kFactoryFirmware244;
    if (address == kEepromFirmwareVersionAddress + 1) return kFactoryFirmware245;

    const uint16_t descriptor = kEepromStringBase + kFactoryStringOffset;
    const size_t chars = sizeof(kFactoryManufacturer) / sizeof(wchar_t) - 1;
    const size_t length = 2 + 2 * chars;
    if (address >= descriptor && address < descriptor + length) {
        const size_t i = address - descriptor;
        if (i == 0) return static_cast<uint8_t>(length);
        if (i == 1) return kStringDescriptorType;
        const wchar_t unit = kFactoryManufacturer[(i - 2) / 2];
        return static_cast<uint8_t>((i % 2 == 0) ? (unit & 0xFF) : (unit >> 8));
    }
    return 0xFF;
}

std::vector<uint8_t> Eeprom::FactoryImage() {
    std::vector<uint8_t> image(kEepromSize);
    for (uint32_t a = 0; a < kEepromSize; ++a) image[a] = FactoryByte(static_cast<uint16_t>(a));
    return image;
}

}  // namespace testbed
