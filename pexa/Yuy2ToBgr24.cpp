#include "Yuy2ToBgr24.h"

#include <cstring>
#include <initializer_list>

#include "StillImageBuffer.h"
#include "Yuy2Kernel.h"

namespace yuy2 {

namespace {
inline BYTE Clamp(int v) {
    return static_cast<BYTE>(v < 0 ? 0 : (v > 255 ? 255 : v));
}
}  // namespace

void RowScalar(const BYTE* src, BYTE* dst, int pairs) {
    for (int i = 0; i < pairs; ++i, src += 4) {
        const int d = src[1] - 128;
        const int e = src[3] - 128;
        for (int k = 0; k < 2; ++k) {
            const int c = (src[2 * k] - 16) * 76284;
            *dst++ = Clamp((c + 132252 * d) >> 16);
            *dst++ = Clamp((c - 53281 * e - 25624 * d) >> 16);
            *dst++ = Clamp((c + 104595 * e) >> 16);
        }
    }
}

// Byte k of output part p takes byte (16p + k) / 3 of channel (16p + k) % 3; -128 clears it.
#define M(p, c, k) static_cast<signed char>((16 * (p) + (k)) % 3 == (c) ? (16 * (p) + (k)) / 3 : -128)
#define ROW(p, c) {M(p, c, 0), M(p, c, 1), M(p, c, 2), M(p, c, 3), M(p, c, 4), M(p, c, 5), M(p, c, 6), M(p, c, 7), \
                   M(p, c, 8), M(p, c, 9), M(p, c, 10), M(p, c, 11), M(p, c, 12), M(p, c, 13), M(p, c, 14), M(p, c, 15)}
const signed char kInterleaveMasks[3][3][16] = {{ROW(0, 0), ROW(0, 1), ROW(0, 2)},
                                                {ROW(1, 0), ROW(1, 1), ROW(1, 2)},
                                                {ROW(2, 0), ROW(2, 1), ROW(2, 2)}};
#undef ROW
#undef M

}  // namespace yuy2

namespace yuy2 {

bool PathSupported(Path path) {
    __builtin_cpu_init();
    switch (path) {
    case Path::Scalar:
        return true;
    case Path::Sse2:
        return __builtin_cpu_supports("sse2");
    case Path::Ssse3:
        return __builtin_cpu_supports("ssse3");
    case Path::Avx2:
        return __builtin_cpu_supports("avx2");
    }
    return false;
}

Path BestPath() {
    static const Path best = [] {
        for (Path p : {Path::Avx2, Path::Ssse3, Path::Sse2})
            if (PathSupported(p)) return p;
        return Path::Scalar;
    }();
    return best;
}

const char* PathName(Path path) {
    switch (path) {
    case Path::Scalar:
        return "scalar";
    case Path::Sse2:
        return "SSE2";
    case Path::Ssse3:
        return "SSSE3";
    case Path::Avx2:
        return "AVX2";
    }
    return "?";
}

void ConvertFrame(Path path, const StillFrameInfo& info, BYTE* pDest) {
    if (!pDest || info.Height <= 0 || info.Width <= 0 || info.Pitch <= 0 || !info.Overlay) return;
    RowFn row = RowScalar;
    if (path == Path::Sse2) row = RowSse2;
    if (path == Path::Ssse3) row = RowSsse3;
    if (path == Path::Avx2) row = RowAvx2;

    const size_t outRow = static_cast<size_t>(info.Width) * 3;
    const int pairs = info.Width / 2;
    const ULONGLONG lineBytes = static_cast<ULONGLONG>(pairs) * 4;
    for (LONG r = 0; r < info.Height; ++r) {
        BYTE* dst = pDest + outRow * static_cast<size_t>(r);
        const ULONGLONG start = static_cast<ULONGLONG>(info.Pitch) * static_cast<ULONGLONG>(info.Height - 1 - r);
        if (start + lineBytes > kStillImageBufferSize) {
            std::memset(dst, 0, outRow);
            continue;
        }
        row(info.Overlay + start, dst, pairs);
        if (info.Width & 1) std::memset(dst + 6 * static_cast<size_t>(pairs), 0, 3);
    }
}

}  // namespace yuy2

void ConvertYUY2ToBGR24(StillFrameInfo frameInfo, BYTE* pDest) {
    yuy2::ConvertFrame(yuy2::BestPath(), frameInfo, pDest);
}
