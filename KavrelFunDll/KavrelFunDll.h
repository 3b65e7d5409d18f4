// KavrelFunDll: the camera function library's exports (KavrelFunDll.def gives their ordinals,
// 1 to 14 in this order). All are cdecl and return 1 for success and 0 for failure unless said
// otherwise; each argument is one stack slot, of which only the declared width counts. Every
// function that touches the camera opens it and closes it again before it returns.
// Calls must not overlap: the library keeps one device state per process, without a lock.
#pragma once

#include <windows.h>

extern "C" {

// 1 when the camera was found and its bridge chip identified itself.
int __cdecl Initialize_DriverInterface(void);
// Nothing to release: no export keeps the camera open.
int __cdecl UnInitialize_DriverInterface(void);
// bus 0: image sensor (width 1 or 2 bytes); bus 1: bridge chip (width ignored).
int __cdecl GetSensorRegister(BYTE bus, WORD reg, DWORD reserved, WORD* value, BYTE width);
int __cdecl SetSensorRegister(BYTE bus, WORD reg, DWORD reserved, WORD value, BYTE width);
// text: at least 38 bytes; receives the EEPROM's string without a terminator.
int __cdecl GetSerialNumber(DWORD reserved, char* text);
// version: 4 bytes, {0, EEPROM 245h, 0, EEPROM 244h}.
int __cdecl GetFWVersion(DWORD reserved, BYTE* version);
// 1 whenever the camera was open; failed transfers inside the block leave zero bytes.
int __cdecl GetEEPROMRegister(WORD address, WORD count, BYTE* buffer);
int __cdecl SetEEPROMRegister(WORD address, WORD count, const BYTE* bytes);
// 1 = 50 Hz, 2 = 60 Hz.
int __cdecl GetPowerLineFrequency(LONG* frequency);
int __cdecl SetPowerLineFrequency(LONG frequency);
// The mains frequency of the system's default locale (1 or 2); no camera; always 1.
int __cdecl GetAreaCodeFrequency(int* frequency);
// text: at least 38 bytes, without a terminator; count receives its length.
int __cdecl GetManufacturer(int* count, char* text);
// count: 1 to 38 characters.
int __cdecl SetManufacturer(int count, const char* text);
// The 16-bit sensor version, 0 on failure.
int __cdecl GetSensorVersion(void);

}  // extern "C"
