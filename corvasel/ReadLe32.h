// ReadLe32: the 32-bit little-endian number stored in four bytes, as registry values and BMP
// headers hold it.
#pragma once
#include <windows.h>

inline DWORD ReadLe32(const BYTE* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}
