#include "FuzzXuDevice.h"

#include <glimmora/CameraConfig.h>
#include <sdk/vidcap.h>

using testing_support::FuzzRandom;
using namespace glimmora;

namespace kavrel_test {

FuzzXuDevice::FuzzXuDevice(const FuzzRandom& random)
    : m_random(random),
      m_faultPercent(m_random.Pick({0u, 0u, 0u, 2u, 10u, 40u})),
      m_hasTopology(!m_random.OneIn(4)),
      m_hasPropertySet(!m_random.OneIn(12)),
      m_hasProcAmp(!m_random.OneIn(4)),
      m_image(kEepromSize, 0xFF) {
    if (!m_random.OneIn(5)) {
        for (size_t i = 0; i < sizeof(EEPROM_SIGNATURE); ++i)
            m_image[kEepromSignatureAddress + i] = EEPROM_SIGNATURE[i];
    }
    unsigned offset = 0;
    for (uint16_t i = 0; i < kEepromStringOffsetCount; ++i) {
        const uint8_t b = m_random.OneIn(4) ? m_random.Byte() : static_cast<uint8_t>(m_random.Below(8));
        m_image[kEepromStringOffsetAddress + i] = b;
        offset += b;
    }
    m_image[kEepromFirmwareVersionAddress] = m_random.Byte();
    m_image[kEepromFirmwareVersionAddress + 1] = m_random.Byte();
    // The descriptor's length mostly at the limit of 78 bytes or just past it.
    const uint8_t nearLimit[] = {77, 78, 79, 80, 81};
    const uint8_t others[] = {0, 1, 2, 3, 30, 255};
    uint32_t descriptor = kEepromStringBase + offset;
    m_image[descriptor++ & 0xFFFF] = m_random.OneIn(2)   ? m_random.Pick(nearLimit)
                                     : m_random.OneIn(3) ? m_random.Byte()
                                                         : m_random.Pick(others);
    m_image[descriptor++ & 0xFFFF] = m_random.OneIn(4) ? m_random.Byte() : kStringDescriptorType;
    for (int i = 0; i < 80; ++i) m_image[descriptor++ & 0xFFFF] = m_random.Byte();
}

HRESULT FuzzXuDevice::Answer() {
    if (!Misbehaves()) return S_OK;
    const HRESULT odd[] = {E_FAIL,
                           E_INVALIDARG,
                           E_NOTIMPL,
                           E_PROP_ID_UNSUPPORTED,
                           HRESULT_FROM_WIN32(ERROR_MORE_DATA),
                           HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED),
                           S_FALSE,
                           static_cast<HRESULT>(0x00000123),
                           static_cast<HRESULT>(0x80000000u | m_random.Dword()),
                           static_cast<HRESULT>(m_random.Dword())};
    return m_random.Pick(odd);
}

ULONG FuzzXuDevice::Returned(ULONG asked) {
    if (!Misbehaves()) return asked;
    switch (m_random.Below(4)) {
    case 0: return 0;
    case 1: return m_random.Below(asked + 16);
    case 2: return 0xFFFFFFFF;
    default: return asked;
    }
}

void FuzzXuDevice::Transfer(ULONG selector, bool write, uint8_t bytes[2]) {
    if (write) {
        if (selector == XU_ADDRESS) {
            m_address = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        } else if (selector == XU_BRIDGE_WRITE && m_address == BridgeEepromWidthRegister) {
            m_width = bytes[0] == 2 ? 2 : 1;
        } else if (selector == XU_EEPROM_DATA) {
            m_address = static_cast<uint16_t>(m_address + m_width);
        }
        return;
    }
    bytes[0] = m_random.Byte();
    bytes[1] = m_random.Byte();
    if (Misbehaves()) return;  // a scribble, whatever was asked
    if (selector == XU_BRIDGE_READ && m_address == BridgeIdRegister) {
        bytes[0] = BridgeIdValue;
    } else if (selector == XU_EEPROM_DATA) {
        bytes[0] = ImageByte(m_address);
        bytes[1] = m_width == 2 ? ImageByte(m_address + 1u) : 0;
        m_address = static_cast<uint16_t>(m_address + m_width);
    }
}

HRESULT FuzzXuDevice::NodeCount(DWORD* count) {
    if (Misbehaves()) return E_FAIL;
    *count = m_random.Below(9);
    return S_OK;
}

HRESULT FuzzXuDevice::NodeType(DWORD node, GUID* type) {
    if (Misbehaves()) return E_INVALIDARG;
    switch (m_random.Below(5)) {
    case 0: *type = KSNODETYPE_VIDEO_PROCESSING; return S_OK;
    case 1: *type = KSNODETYPE_VIDEO_CAMERA_TERMINAL; return S_OK;
    default: *type = KSNODETYPE_DEV_SPECIFIC; return S_OK;
    }
}

}  // namespace kavrel_test
