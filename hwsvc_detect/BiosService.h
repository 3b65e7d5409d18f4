// One BIOS interrupt 15h request through the hwsvc driver, the hexadecimal register texts it is
// built from, and the WOW64 test that picks the control code. Called on the tool's one thread.
#pragma once
#include <windows.h>

// CallBiosService results.
const int kBiosOk = 0;
const int kBiosUnsupported = -1;      // AH = 86h in the answer
const int kBiosCallFailed = -2;       // CallStatus not 0
const int kBiosRequestFailed = -10000;  // bad register text, or the I/O control failed

// 1 when the whole text is a base-16 number (wcstol rules), its low 16 bits stored; else 0 and
// *pValue untouched.
int ParseHexWord(const wchar_t* pszText, unsigned short* pValue);

// Sends AX and BX (hexadecimal texts, cut to four characters) and receives the answer's AX, BX,
// CX and DX, written only when the result is kBiosOk. bWow64 selects IOCTL_BIOS_SERVICE_DIRECT.
int CallBiosService(HANDLE hDevice, const wchar_t* pszAX, const wchar_t* pszBX, unsigned short* pAX,
                    unsigned short* pBX, unsigned short* pCX, unsigned short* pDX, int bWow64);

// TRUE when this 32-bit process runs under WOW64.
BOOL IsWow64();
