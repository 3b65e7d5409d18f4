// StillFrameInfo: the geometry of the frames the filter delivers and where the last one is
// kept; handed by value to the still writer.
#pragma once
#include <windows.h>

struct StillFrameInfo {
    BYTE* Overlay;      // the frame bytes: always g_StillImageBuffer (kStillImageBufferSize bytes)
    LONG Pitch;         // bytes of one source line: bits per pixel / 8 x Width, no padding
    LONG Width;         // pixels of the output type
    LONG Height;
    DWORD ImageSize;    // bytes of one output frame (biSizeImage)
    LONG PixelFormat;   // kPixelFormatRGB24 or kPixelFormatYUY2
};

const LONG kPixelFormatYUY2 = 0;
const LONG kPixelFormatRGB24 = 1;
