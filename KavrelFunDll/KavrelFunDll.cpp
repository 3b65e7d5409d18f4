// The library's entry point and its fourteen exports: each opens the camera for its own work
// (CameraSession) and closes it before returning. Nothing here throws.
#include "KavrelFunDll.h"

#include "AreaCodeFrequency.h"
#include "CameraOperations.h"
#include "CameraSession.h"
#include "XuTransport.h"

using namespace kavrel;

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

extern "C" {

int __cdecl Initialize_DriverInterface(void) {
    CameraSession camera;
    return camera.IsOpen() ? 1 : 0;
}

int __cdecl UnInitialize_DriverInterface(void) {
    return 1;
}

int __cdecl GetSensorRegister(BYTE bus, WORD reg, DWORD, WORD* value, BYTE width) {
    CameraSession camera;
    if (!camera.IsOpen()) return 0;
    return ReadRegister(bus, reg, value, width);
}

int __cdecl SetSensorRegister(BYTE bus, WORD reg, DWORD, WORD value, BYTE width) {
    CameraSession camera;
    if (!camera.IsOpen()) return 0;
    return WriteRegister(bus, reg, value, width);
}

int __cdecl GetSerialNumber(DWORD, char* text) {
    text[0] = 0;
    CameraSession camera;
    if (!camera.IsOpen()) return 0;
    // The EEPROM holds no other text: the serial number is the manufacturer's string.
    int count = 0;
    return ReadManufacturerText(text, &count);
}

int __cdecl GetFWVersion(DWORD, BYTE* version) {
    version[0] = 0;
    CameraSession camera;
    if (!camera.IsOpen()) return 0;
    return ReadFirmwareVersion(version);
}

int __cdecl GetEEPROMRegister(WORD address, WORD count, BYTE* buffer) {
    CameraSession camera;
    if (!camera.IsOpen()) return 0;
    return ReadEepromBlock(address, count, buffer);
}

int __cdecl SetEEPROMRegister(WORD address, WORD count, const BYTE* bytes) {
    CameraSession camera;
    if (!camera.IsOpen()) return 0;
    return WriteEepromBlock(address, count, bytes);
}

int __cdecl GetPowerLineFrequency(LONG* frequency) {
    CameraSession camera;
    if (!camera.IsOpen()) return 0;
    return ReadPowerLineFrequency(frequency);
}

int __cdecl SetPowerLineFrequency(LONG frequency) {
    CameraSession camera;
    if (!camera.IsOpen()) return 0;
    return WritePowerLineFrequency(frequency);
}

int __cdecl GetAreaCodeFrequency(int* frequency) {
    *frequency = FrequencyForLocale(::GetSystemDefaultLCID());
    return 1;
}

int __cdecl GetManufacturer(int* count, char* text) {
    text[0] = 0;
    *count = 0;
    CameraSession camera;
    if (!camera.IsOpen()) return 0;
    return ReadManufacturerText(text, count);
}

int __cdecl SetManufacturer(int count, const char* text) {
    if (count < 1 || count > kManufacturerMaxChars) return 0;
    CameraSession camera;
    if (!camera.IsOpen()) return 0;
    return WriteManufacturerText(count, text);
}

int __cdecl GetSensorVersion(void) {
    CameraSession camera;
    if (!camera.IsOpen()) return 0;
    return ReadSensorVersion();
}

}  // extern "C"
