// SimulatedBios: answers an interrupt 15h register record the way a notebook's BIOS would.
// The answer for (AX, BX) comes from the test bed key's Bios table when it holds an entry
// "AAAA-BBBB", else from the built-in table of a plausible notebook, else "function not
// supported" (AH = 86h). Called from the device-control dispatch at PASSIVE_LEVEL.
#pragma once
#include <ntddk.h>

namespace testbed {

struct BiosAnswer {
    USHORT AX;
    USHORT BX;
    USHORT CX;
    USHORT DX;
    USHORT CallStatus;
    bool failIoControl;  // the request ends with an error status instead of an answer
};

// CallStatus of an entry whose text cannot be read: the call was not completed.
const USHORT kMalformedEntryStatus = 0xEEEE;

void AnswerBiosCall(USHORT ax, USHORT bx, BiosAnswer* answer);

// Parses an entry text such as "AX=0001 BX=0003 CallStatus=0000 Fail=1"; names ignore case,
// values are 1 to 4 hexadecimal digits, fields not named are 0. False on anything else.
bool ParseAnswerText(const wchar_t* text, BiosAnswer* answer);

}  // namespace testbed
