// Transfers to the camera's extension unit and the register and EEPROM access built on them.
// Each control carries two data bytes. The control transfers report their own failures (0);
// the register and EEPROM routines do not pass transfer failures on: they return 1 whenever a
// device is open, and a failed read leaves zero bytes.
//
// Threads: the caller's, inside one exported call that has the camera open (CameraDevice).
#pragma once

#include <windows.h>

#include <cstdint>

namespace kavrel {

// 1 with the control's two bytes; 0 on failure, with both bytes 0.
int ReadXuControl(ULONG selector, uint8_t data[2]);
// 1 when the device accepted the two bytes.
int WriteXuControl(ULONG selector, const uint8_t data[2]);

// Sends a 16-bit address to XU_ADDRESS, low byte first.
int WriteXuAddress(uint16_t address);

int ReadBridgeRegister(uint16_t reg, uint8_t* value);
int WriteBridgeRegister(uint16_t reg, uint8_t value);

// buffer holds at least count bytes. Two-byte units through the transfer-width register, an odd
// last byte alone; the width is back at 1 afterwards.
int ReadEepromBlock(uint16_t address, uint16_t count, uint8_t* buffer);
// As ReadEepromBlock, after preparing the EEPROM for writing (FF98h bit 2 set, FF96h bit 2 clear).
int WriteEepromBlock(uint16_t address, uint16_t count, const uint8_t* bytes);

}  // namespace kavrel
