// Turns one stored video frame (uncompressed RGB24, RGB32 or YUY2, as the AVI mux writes them)
// into a 24-bit bottom-up DIB of any size: a 40-byte BITMAPINFOHEADER followed by DWORD-aligned
// rows, scaled by picking the nearest source pixel. YUY2 uses ITU-R BT.601 limited range, the
// conversion the down scaler's still pictures use.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

namespace standins {

// Bytes of a width x height 24-bit DIB with its header; 0 when the size is not allowed
// (not positive, or the result would not fit a LONG).
uint64_t DibSize(LONG width, LONG height);

// Whether FillDib can read frames of this format.
bool CanConvert(const BITMAPINFOHEADER& source);

// Writes the DIB of the frame into pOut (DibSize bytes). Fails with
// VFW_E_INVALIDMEDIATYPE for a format it cannot read and VFW_E_BUFFER_UNDERFLOW when the frame
// holds fewer bytes than its format needs.
HRESULT FillDib(const BITMAPINFOHEADER& source, const std::vector<BYTE>& frame, LONG width, LONG height, BYTE* pOut);

}  // namespace standins
