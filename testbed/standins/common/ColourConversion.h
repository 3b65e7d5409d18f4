// YUY2 <-> BGR of the stand-ins: ITU-R BT.601 limited range in 16.16 fixed point, the formula
// of the down scaler's still pictures (c = (Y - 16) x 76284, B = (c + 132252 d) >> 16,
// G = (c - 53281 e - 25624 d) >> 16, R = (c + 104595 e) >> 16, d = U - 128, e = V - 128).
#pragma once
#include <windows.h>

namespace standins {

inline BYTE ClampByte(int v) {
    return static_cast<BYTE>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Pixel x of a YUY2 line as B, G, R.
inline void Yuy2PixelToBgr(const BYTE* line, LONG x, BYTE* bgr) {
    const BYTE* pair = line + (x / 2) * 4;
    const int c = (static_cast<int>(x & 1 ? pair[2] : pair[0]) - 16) * 76284;
    const int d = static_cast<int>(pair[1]) - 128;
    const int e = static_cast<int>(pair[3]) - 128;
    bgr[0] = ClampByte((c + 132252 * d) >> 16);
    bgr[1] = ClampByte((c - 53281 * e - 25624 * d) >> 16);
    bgr[2] = ClampByte((c + 104595 * e) >> 16);
}

// A YUY2 line of an even width to BGR pixels of `bytes` (3 or 4; the fourth byte 0).
inline void Yuy2LineToBgr(const BYTE* line, LONG width, BYTE* out, int bytes) {
    for (LONG x = 0; x < width; ++x, out += bytes) {
        Yuy2PixelToBgr(line, x, out);
        if (bytes == 4) out[3] = 0;
    }
}

// Y of a B, G, R pixel.
inline BYTE BgrToLuma(const BYTE* bgr) {
    return ClampByte(((16829 * bgr[2] + 33039 * bgr[1] + 6416 * bgr[0]) >> 16) + 16);
}

// A line of BGR24 pixels of an even width to YUY2 (chroma from each pair's mean).
inline void BgrLineToYuy2(const BYTE* bgr, LONG width, BYTE* out) {
    for (LONG x = 0; x + 1 < width; x += 2, bgr += 6, out += 4) {
        const int b = (bgr[0] + bgr[3]) / 2, g = (bgr[1] + bgr[4]) / 2, r = (bgr[2] + bgr[5]) / 2;
        out[0] = BgrToLuma(bgr);
        out[1] = ClampByte(((-9714 * r - 19070 * g + 28784 * b) >> 16) + 128);
        out[2] = BgrToLuma(bgr + 3);
        out[3] = ClampByte(((28784 * r - 24103 * g - 4681 * b) >> 16) + 128);
    }
}

}  // namespace standins
