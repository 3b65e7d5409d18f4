// The frame format of a FORMAT_VideoInfo media type, as the stand-in transforms read it.
#pragma once
#include <windows.h>
#include <dshow.h>

#include "dshow/CMediaType.h"

namespace standins {

// The bitmap header of a type with a whole VIDEOINFOHEADER, or NULL.
inline const BITMAPINFOHEADER* VideoInfoBitmap(const CMediaType* pmt) {
    if (*pmt->FormatType() != FORMAT_VideoInfo || !pmt->Format() || pmt->FormatLength() < sizeof(VIDEOINFOHEADER))
        return nullptr;
    return &reinterpret_cast<const VIDEOINFOHEADER*>(pmt->Format())->bmiHeader;
}

// The frame height; the sign of biHeight only tells the row order.
inline LONG AbsHeight(const BITMAPINFOHEADER& bih) {
    return bih.biHeight < 0 ? -bih.biHeight : bih.biHeight;
}

// The bytes of an RGB row, which are DWORD-aligned.
inline LONG RgbStride(LONG width, WORD bitCount) {
    return (width * (bitCount / 8) + 3) & ~3;
}

}  // namespace standins
