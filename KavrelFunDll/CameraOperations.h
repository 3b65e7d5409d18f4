// What the exported functions do once the camera is open: register access by bus, the EEPROM's
// signature, string descriptor and firmware version, the sensor version, and the power-line
// frequency of the camera's video processing amplifier. Each returns 1 on success and 0 on
// failure (ReadSensorVersion: the version, 0 on failure) and writes its outputs only on
// success.
//
// Threads: the caller's, between OpenCameraDevice and CloseCameraDevice (CameraSession).
#pragma once

#include <windows.h>

#include <cstdint>

namespace kavrel {

enum RegisterBus : uint8_t {
    BusImageSensor = 0,
    BusBridge = 1,
};

// Manufacturer text at the library's interface: one byte per character, no terminator.
inline constexpr int kManufacturerMaxChars = 38;

// width (1 or 2) counts on the image sensor only. Every transfer's failure gives 0.
int ReadRegister(uint8_t bus, uint16_t reg, uint16_t* value, uint8_t width);
int WriteRegister(uint8_t bus, uint16_t reg, uint16_t value, uint8_t width);

// 1 when the EEPROM starts with EEPROM_SIGNATURE.
int CheckEepromSignature();
// The sum of the eight bytes that place the manufacturer string descriptor.
uint16_t ReadStringOffset();
// text: at least kManufacturerMaxChars bytes. On success count is the number of characters
// copied (-1 for a descriptor whose bLength is 0).
int ReadManufacturerText(char* text, int* count);
// count: 1 to kManufacturerMaxChars.
int WriteManufacturerText(int count, const char* text);
// version: 4 bytes, {0, EEPROM 245h, 0, EEPROM 244h}.
int ReadFirmwareVersion(uint8_t version[4]);

// The sensor's version (register 000Ah high, 000Bh low), read inside the bridge's
// SensorVersionRegister bracket; 0 when any transfer fails.
int ReadSensorVersion();

int ReadPowerLineFrequency(LONG* value);
int WritePowerLineFrequency(LONG value);

}  // namespace kavrel
