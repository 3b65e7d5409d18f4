// YUY2 to bottom-up BGR24 for the still picture: ITU-R BT.601 limited range in 16.16 fixed
// point (c = (Y - 16) x 76284; B = (c + 132252 d) >> 16, G = (c - 53281 e - 25624 d) >> 16,
// R = (c + 104595 e) >> 16 with d = U - 128, e = V - 128, arithmetic shifts, clamped to
// 0..255). The vector forms give exactly the scalar form's bytes; the best one the CPU runs
// is chosen at run time.
#pragma once
#include <windows.h>

#include "StillFrameInfo.h"

// Output rows come from source lines Height - 1 down to 0 (the BMP is bottom-up). Nothing is
// done for a NULL destination or a Height of 0. Source lines lying (even partly) past the
// still buffer's kStillImageBufferSize bytes give black rows; an odd last pixel is black.
void ConvertYUY2ToBGR24(StillFrameInfo frameInfo, BYTE* pDest);

namespace yuy2 {

enum class Path { Scalar, Sse2, Ssse3, Avx2 };

bool PathSupported(Path path);
Path BestPath();
const char* PathName(Path path);
// ConvertYUY2ToBGR24 through one given path (which the CPU must support).
void ConvertFrame(Path path, const StillFrameInfo& frameInfo, BYTE* pDest);

}  // namespace yuy2
