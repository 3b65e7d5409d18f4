// Configuration shared by the capture application, the camera function library and the test
// bed's simulated camera: which USB cameras the software supports and what kind of module each
// is, the bridge chip's fixed registers, the camera's EEPROM layout, and the wire contract of
// the camera firmware's extension unit. Each side includes this one header, so the device and
// its hosts cannot drift apart.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace glimmora {

// --- supported cameras -------------------------------------------------------------------

enum class ModuleKind {
    Vga,      // 320x240 and 640x480 only
    Mjpg,     // also 1280x800 and 1280x1024; frames of 720 lines and more come as MJPG
    Neither,  // also 1280x800 and 1280x1024, all YUY2
};

struct SupportedCamera {
    const wchar_t* idText;         // "VID_xxxx&PID_yyyy" in upper case, as matched in a device path
    ModuleKind moduleKind;
    const wchar_t* vendorLibrary;  // the camera chip vendor's library, named by the discovery trace line
    const wchar_t* moduleTag;      // nullptr when the trace line has no tag
};

// In the order the application tests them: the first entry found in a device path wins.
inline constexpr SupportedCamera kSupportedCameras[] = {
    {L"VID_7A11&PID_0A01", ModuleKind::Vga, L"AlderCam", nullptr},
    {L"VID_7B22&PID_1B01", ModuleKind::Vga, L"BrisaCam", nullptr},
    {L"VID_7B22&PID_1B02", ModuleKind::Vga, L"BrisaCam", nullptr},
    {L"VID_7B22&PID_1B13", ModuleKind::Neither, L"BrisaCam", L"1.3M"},
    {L"VID_7C33&PID_2C05", ModuleKind::Neither, L"CorlaCam", L"1.3M"},
    {L"VID_7C33&PID_2C06", ModuleKind::Mjpg, L"CorlaCam", L"1.3M MJPG"},
};
inline constexpr size_t kSupportedCameraCount = sizeof(kSupportedCameras) / sizeof(kSupportedCameras[0]);
static_assert(kSupportedCameraCount == 6, "six supported cameras");

// USB cameras the software must pass over: an unknown vendor, a known vendor's other product,
// and an unknown vendor whose product id equals a supported one.
inline constexpr const wchar_t* kUnsupportedCameraIds[] = {
    L"VID_7D44&PID_3D01",
    L"VID_7B22&PID_1B99",
    L"VID_7D44&PID_1B13",
};
inline constexpr size_t kUnsupportedCameraCount = sizeof(kUnsupportedCameraIds) / sizeof(kUnsupportedCameraIds[0]);

// --- bridge chip and image sensor ------------------------------------------------------------

// Reads back BridgeIdValue on the camera's bridge chip; the camera function library's probe.
inline constexpr uint16_t BridgeIdRegister = 0x1034;
inline constexpr uint8_t BridgeIdValue = 0x8E;

// Bridge register that brackets reading the sensor's version registers: PreValue before the
// reads, PostValue after them.
inline constexpr uint16_t SensorVersionRegister = 0x1108;
inline constexpr uint8_t SensorVersionPreValue = 0x81;
inline constexpr uint8_t SensorVersionPostValue = 0x01;

// EEPROM transfer width in bytes per data access: 2 during a block transfer, 1 otherwise.
inline constexpr uint16_t BridgeEepromWidthRegister = 0x9023;
// Before every EEPROM write, bit 2 of FF98h is set and bit 2 of FF96h cleared.
inline constexpr uint16_t BridgeEepromWriteEnableRegister = 0xFF98;
inline constexpr uint16_t BridgeEepromWriteProtectRegister = 0xFF96;
inline constexpr uint8_t BridgeEepromPrepareBit = 0x04;

// Image-sensor registers holding the sensor version: high byte, then low byte.
inline constexpr uint16_t SensorVersionHighRegister = 0x000A;
inline constexpr uint16_t SensorVersionLowRegister = 0x000B;

// --- EEPROM layout -----------------------------------------------------------------------------

inline constexpr uint32_t kEepromSize = 0x10000;
inline constexpr uint16_t kEepromSignatureAddress = 0x000;
inline constexpr uint8_t EEPROM_SIGNATURE[4] = {0x56, 0x09, 0x55, 0xAA};
// Eight bytes whose sum S places the manufacturer string descriptor at kEepromStringBase + S.
inline constexpr uint16_t kEepromStringOffsetAddress = 0x230;
inline constexpr uint16_t kEepromStringOffsetCount = 8;
// Firmware version bytes: 244h is reported fourth, 245h second.
inline constexpr uint16_t kEepromFirmwareVersionAddress = 0x244;
inline constexpr uint16_t kEepromStringBase = 0x254;
// USB string descriptor: bLength, bDescriptorType 3, then UTF-16LE code units; at most 78 bytes.
inline constexpr uint8_t kStringDescriptorType = 3;
inline constexpr uint16_t kStringDescriptorMaxLength = 78;

// --- extension unit ----------------------------------------------------------------------------

// {A7974C56-A77E-4B90-8CBF-1C71EC303000}
inline constexpr GUID kXuPropertySet = {0xa7974c56, 0xa77e, 0x4b90, {0x8c, 0xbf, 0x1c, 0x71, 0xec, 0x30, 0x30, 0x00}};

// Control selectors; every control carries exactly kXuControlSize data bytes.
enum XuSelector : ULONG {
    XU_ADDRESS = 8,       // write: 16-bit address for selectors 9, 10, 11, 13 (low byte first)
    XU_BRIDGE_READ = 9,   // read: bridge register at the address in the first byte
    XU_BRIDGE_WRITE = 10, // write: first byte to the bridge register at the address
    XU_EEPROM_DATA = 11,  // read/write: EEPROM data port, width from BridgeEepromWidthRegister
    XU_SENSOR_DATA = 13,  // read/write: 16-bit sensor register, low byte first
};
inline constexpr ULONG kXuControlSize = 2;

// Access mode 2 sends the public KSP_NODE (32 bytes) with these flags
// (KSPROPERTY_TYPE_GET or _SET combined with KSPROPERTY_TYPE_TOPOLOGY) and a 2-byte buffer.
inline constexpr ULONG kXuNodeReadFlags = 0x10000001;
inline constexpr ULONG kXuNodeWriteFlags = 0x10000002;

// Access mode 1: IKsPropertySet Get/Set with property id selector - 1, this block passed as both
// instance data and property data (56 bytes each). Reading returns the control's two bytes in
// value[0] and value[1]; writing sends them there, followed by two zero bytes.
struct XuPropertyBlock {
    GUID set;               // kXuPropertySet
    uint32_t id;            // selector - 1
    uint32_t flags;         // kXuBlockRead or kXuBlockWrite
    uint8_t filler[28];     // zero
    uint8_t value[4];
};
inline constexpr uint32_t kXuBlockRead = 1;
inline constexpr uint32_t kXuBlockWrite = 2;
static_assert(sizeof(XuPropertyBlock) == 56, "XuPropertyBlock is 56 bytes");
static_assert(offsetof(XuPropertyBlock, id) == 16, "id at offset 16");
static_assert(offsetof(XuPropertyBlock, flags) == 20, "flags at offset 20");
static_assert(offsetof(XuPropertyBlock, filler) == 24, "filler at offset 24");
static_assert(offsetof(XuPropertyBlock, value) == 52, "value at offset 52");

}  // namespace glimmora
