// Class ids of DirectShow's stock filters that MinGW-w64's headers do not declare, with the
// Windows SDK's public values. Selectany definitions: any number of translation units may
// include this, and libstrmiids' own copies (where it has them) do not clash.
#pragma once
#include <windows.h>

// {C1F400A0-3F08-11D3-9F0B-006008039E37}
EXTERN_C const CLSID DECLSPEC_SELECTANY CLSID_SampleGrabber = {
    0xc1f400a0, 0x3f08, 0x11d3, {0x9f, 0x0b, 0x00, 0x60, 0x08, 0x03, 0x9e, 0x37}};
// {C1F400A4-3F08-11D3-9F0B-006008039E37}
EXTERN_C const CLSID DECLSPEC_SELECTANY CLSID_NullRenderer = {
    0xc1f400a4, 0x3f08, 0x11d3, {0x9f, 0x0b, 0x00, 0x60, 0x08, 0x03, 0x9e, 0x37}};
