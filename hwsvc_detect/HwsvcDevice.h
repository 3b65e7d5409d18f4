// Wire contract between hwsvc_detect and the BIOS service driver hwsvc.sys: the device name,
// the two I/O control codes and the 280-byte register record. Compiled by the tool (user mode)
// and by the test bed's driver (kernel mode), so it includes nothing but <stdint.h>/<stddef.h>.
#pragma once
#include <stddef.h>
#include <stdint.h>

// "\\.\hwsvc" for CreateFile; the driver names its device and link after it.
#define HWSVC_DEVICE_BASE_NAME "hwsvc"
#define HWSVC_NT_DEVICE_NAME L"\\Device\\hwsvc"
#define HWSVC_DOS_DEVICE_NAME L"\\DosDevices\\hwsvc"

// Device type FILE_DEVICE_UNKNOWN (22h), FILE_ANY_ACCESS; written out so that both sides agree
// without the user- or kernel-mode CTL_CODE headers.
#define IOCTL_BIOS_SERVICE 0x00223E84u         // function FA1h, METHOD_BUFFERED
#define IOCTL_BIOS_SERVICE_DIRECT 0x00223E8Au  // function FA2h, METHOD_OUT_DIRECT

#ifdef CTL_CODE
static_assert(IOCTL_BIOS_SERVICE == CTL_CODE(0x22, 0xFA1, 0 /*METHOD_BUFFERED*/, 0), "IOCTL_BIOS_SERVICE");
static_assert(IOCTL_BIOS_SERVICE_DIRECT == CTL_CODE(0x22, 0xFA2, 2 /*METHOD_OUT_DIRECT*/, 0),
              "IOCTL_BIOS_SERVICE_DIRECT");
#endif

// Output region of the direct (WOW64) request: the driver writes the record at its start.
#define HWSVC_DIRECT_REGION_SIZE 65535u

// Interrupt 15h registers in and out. Little-endian, natural alignment, no packing needed.
struct BiosRegisterRecord {
    uint16_t AX;
    uint16_t BX;
    uint16_t CX;
    uint16_t DX;
    uint32_t Reg32A;
    uint32_t Reg32B;
    uint16_t Reg16A;
    uint16_t Reg16B;
    uint8_t DataArea[256];
    uint16_t CallStatus;  // 0: the driver completed the call
    uint16_t Filler;
};

static_assert(sizeof(BiosRegisterRecord) == 280, "record size");
static_assert(offsetof(BiosRegisterRecord, AX) == 0, "AX");
static_assert(offsetof(BiosRegisterRecord, BX) == 2, "BX");
static_assert(offsetof(BiosRegisterRecord, CX) == 4, "CX");
static_assert(offsetof(BiosRegisterRecord, DX) == 6, "DX");
static_assert(offsetof(BiosRegisterRecord, Reg32A) == 8, "Reg32A");
static_assert(offsetof(BiosRegisterRecord, Reg32B) == 12, "Reg32B");
static_assert(offsetof(BiosRegisterRecord, Reg16A) == 16, "Reg16A");
static_assert(offsetof(BiosRegisterRecord, Reg16B) == 18, "Reg16B");
static_assert(offsetof(BiosRegisterRecord, DataArea) == 20, "DataArea");
static_assert(offsetof(BiosRegisterRecord, CallStatus) == 276, "CallStatus");
static_assert(offsetof(BiosRegisterRecord, Filler) == 278, "Filler");

// The direct answer is copied up to and including CallStatus; the filler is not read.
#define HWSVC_ANSWER_BYTES 278u
static_assert(HWSVC_ANSWER_BYTES == offsetof(BiosRegisterRecord, Filler), "answer bytes");
