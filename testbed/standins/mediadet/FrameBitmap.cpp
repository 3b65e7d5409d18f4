#include "FrameBitmap.h"

#include <vfwmsgs.h>

#include <algorithm>
#include <cstring>

#include "ColourConversion.h"
#include "VideoFormat.h"

namespace standins {

namespace {

const DWORD kYuy2 = MAKEFOURCC('Y', 'U', 'Y', '2');
const LONG kMaxDimension = 32767;

uint64_t DibStride(LONG width) {
    return (static_cast<uint64_t>(width) * 3 + 3) & ~static_cast<uint64_t>(3);
}

}  // namespace

uint64_t DibSize(LONG width, LONG height) {
    if (width <= 0 || height <= 0) return 0;
    const uint64_t size = sizeof(BITMAPINFOHEADER) + DibStride(width) * static_cast<uint64_t>(height);
    return size > 0x7FFFFFFFu ? 0 : size;
}

bool CanConvert(const BITMAPINFOHEADER& source) {
    if (source.biWidth <= 0 || source.biWidth > kMaxDimension || source.biHeight == 0 ||
        source.biHeight < -kMaxDimension || source.biHeight > kMaxDimension)
        return false;
    if (source.biCompression == BI_RGB) return source.biBitCount == 24 || source.biBitCount == 32;
    return source.biCompression == kYuy2 && source.biBitCount == 16 && source.biWidth % 2 == 0;
}

HRESULT FillDib(const BITMAPINFOHEADER& source, const std::vector<BYTE>& frame, LONG width, LONG height, BYTE* pOut) {
    if (!CanConvert(source)) return VFW_E_INVALIDMEDIATYPE;
    if (!DibSize(width, height)) return E_INVALIDARG;
    const LONG w0 = source.biWidth;
    const LONG h0 = AbsHeight(source);
    const bool yuy2 = source.biCompression == kYuy2;
    // RGB lines are DWORD-aligned and bottom-up unless the height is negative; YUY2 lines are
    // top-down whatever the sign.
    const uint64_t stride0 = yuy2 ? static_cast<uint64_t>(w0) * 2
                                  : (static_cast<uint64_t>(w0) * source.biBitCount / 8 + 3) & ~static_cast<uint64_t>(3);
    if (frame.size() < stride0 * static_cast<uint64_t>(h0)) return VFW_E_BUFFER_UNDERFLOW;
    const bool bottomUp = !yuy2 && source.biHeight > 0;
    const unsigned bytes = source.biBitCount / 8;

    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = width;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = static_cast<DWORD>(DibStride(width) * static_cast<uint64_t>(height));
    std::memcpy(pOut, &bih, sizeof(bih));

    BYTE* pixels = pOut + sizeof(bih);
    const uint64_t stride = DibStride(width);
    for (LONG y = 0; y < height; ++y) {
        // Output row y counts from the top; the DIB stores it bottom-up.
        BYTE* row = pixels + static_cast<uint64_t>(height - 1 - y) * stride;
        std::memset(row + static_cast<uint64_t>(width) * 3, 0, static_cast<size_t>(stride - static_cast<uint64_t>(width) * 3));
        const LONG sy = static_cast<LONG>(static_cast<int64_t>(y) * h0 / height);
        const BYTE* line = frame.data() + static_cast<uint64_t>(bottomUp ? h0 - 1 - sy : sy) * stride0;
        for (LONG x = 0; x < width; ++x) {
            const LONG sx = static_cast<LONG>(static_cast<int64_t>(x) * w0 / width);
            if (yuy2)
                Yuy2PixelToBgr(line, sx, row + x * 3);
            else
                std::memcpy(row + x * 3, line + static_cast<uint64_t>(sx) * bytes, 3);
        }
    }
    return S_OK;
}

}  // namespace standins
