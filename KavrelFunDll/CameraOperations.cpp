#include "CameraOperations.h"

#include <glimmora/CameraConfig.h>

#include <cstring>

#include "CameraDevice.h"
#include "XuTransport.h"

namespace kavrel {

using Microsoft::WRL::ComPtr;
using namespace glimmora;

namespace {

static_assert(kManufacturerMaxChars == (kStringDescriptorMaxLength - 2) / 2,
              "the longest text fills the longest descriptor");

// Selects the sensor's version registers (PreValue) or gives them back (PostValue).
int WriteSensorVersionBracket(uint8_t value) {
    const uint8_t data[2] = {value, 0};
    return WriteXuAddress(SensorVersionRegister) && WriteXuControl(XU_BRIDGE_WRITE, data);
}

int ReadSensorByte(uint16_t reg, uint8_t* value) {
    uint8_t data[2];
    if (!WriteXuAddress(reg) || !ReadXuControl(XU_SENSOR_DATA, data)) return 0;
    *value = data[0];
    return 1;
}

uint16_t DescriptorAddress() {
    return static_cast<uint16_t>(kEepromStringBase + ReadStringOffset());
}

}  // namespace

int ReadRegister(uint8_t bus, uint16_t reg, uint16_t* value, uint8_t width) {
    uint8_t data[2];
    if (bus == BusImageSensor) {
        // The address and the read go to the camera before the width is looked at.
        if (!WriteXuAddress(reg) || !ReadXuControl(XU_SENSOR_DATA, data)) return 0;
        if (width == 1) {
            *value = data[0];
        } else if (width == 2) {
            *value = static_cast<uint16_t>(data[0] | (data[1] << 8));
        } else {
            return 0;
        }
        return 1;
    }
    if (bus == BusBridge) {
        if (!WriteXuAddress(reg) || !ReadXuControl(XU_BRIDGE_READ, data)) return 0;
        *value = data[0];
        return 1;
    }
    return 0;
}

int WriteRegister(uint8_t bus, uint16_t reg, uint16_t value, uint8_t width) {
    const uint8_t low = static_cast<uint8_t>(value & 0xFF);
    if (bus == BusImageSensor) {
        if (!WriteXuAddress(reg)) return 0;
        uint8_t data[2] = {low, 0};
        if (width == 2) {
            data[1] = static_cast<uint8_t>(value >> 8);
        } else if (width != 1) {
            return 0;
        }
        return WriteXuControl(XU_SENSOR_DATA, data);
    }
    if (bus == BusBridge) {
        const uint8_t data[2] = {low, 0};
        return WriteXuAddress(reg) && WriteXuControl(XU_BRIDGE_WRITE, data) ? 1 : 0;
    }
    return 0;
}

int CheckEepromSignature() {
    uint8_t signature[sizeof(EEPROM_SIGNATURE)] = {};
    ReadEepromBlock(kEepromSignatureAddress, sizeof(signature), signature);
    return std::memcmp(signature, EEPROM_SIGNATURE, sizeof(signature)) == 0 ? 1 : 0;
}

uint16_t ReadStringOffset() {
    uint8_t bytes[kEepromStringOffsetCount] = {};
    ReadEepromBlock(kEepromStringOffsetAddress, kEepromStringOffsetCount, bytes);
    uint16_t sum = 0;
    for (uint8_t b : bytes) sum = static_cast<uint16_t>(sum + b);
    return sum;
}

int ReadManufacturerText(char* text, int* count) {
    if (!CheckEepromSignature()) return 0;
    uint8_t descriptor[kStringDescriptorMaxLength] = {};
    ReadEepromBlock(DescriptorAddress(), sizeof(descriptor), descriptor);
    if (descriptor[0] > kStringDescriptorMaxLength || descriptor[1] != kStringDescriptorType) return 0;

    // Truncates toward zero: bLength 0 gives -1, bLength 1 gives 0.
    const int chars = (descriptor[0] - 2) / 2;
    for (int i = 0; i < chars; ++i) text[i] = static_cast<char>(descriptor[2 + 2 * i]);
    *count = chars;
    return 1;
}

int WriteManufacturerText(int count, const char* text) {
    if (count < 1 || count > kManufacturerMaxChars) return 0;
    if (!CheckEepromSignature()) return 0;
    uint8_t descriptor[kStringDescriptorMaxLength] = {};
    descriptor[0] = static_cast<uint8_t>((count + 1) * 2);
    descriptor[1] = kStringDescriptorType;
    for (int i = 0; i < count; ++i) descriptor[2 + 2 * i] = static_cast<uint8_t>(text[i]);
    return WriteEepromBlock(DescriptorAddress(), static_cast<uint16_t>(count * 2 + 2), descriptor);
}

int ReadFirmwareVersion(uint8_t version[4]) {
    if (!CheckEepromSignature()) return 0;
    uint8_t bytes[2] = {};
    ReadEepromBlock(kEepromFirmwareVersionAddress, sizeof(bytes), bytes);
    version[0] = 0;
    version[1] = bytes[1];
    version[2] = 0;
    version[3] = bytes[0];
    return 1;
}

int ReadSensorVersion() {
    uint8_t high = 0;
    uint8_t low = 0;
    if (!WriteSensorVersionBracket(SensorVersionPreValue) || !ReadSensorByte(SensorVersionHighRegister, &high) ||
        !ReadSensorByte(SensorVersionLowRegister, &low) || !WriteSensorVersionBracket(SensorVersionPostValue))
        return 0;
    return high * 256 + low;
}

int ReadPowerLineFrequency(LONG* value) {
    ComPtr<IAMVideoProcAmp> procAmp;
    if (!CameraFilter || FAILED(CameraFilter.As(&procAmp))) return 0;
    LONG frequency = 0;
    LONG flags = 0;
    if (FAILED(procAmp->Get(KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY, &frequency, &flags))) return 0;
    *value = frequency;
    return 1;
}

int WritePowerLineFrequency(LONG value) {
    ComPtr<IAMVideoProcAmp> procAmp;
    if (!CameraFilter || FAILED(CameraFilter.As(&procAmp))) return 0;
    return SUCCEEDED(procAmp->Set(KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY, value, VideoProcAmp_Flags_Manual))
               ? 1
               : 0;
}

}  // namespace kavrel
