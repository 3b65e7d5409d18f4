// The SSSE3 row: 16 pixels a step, interleaved to BGR with byte shuffles.
#include "Yuy2Kernel.h"

namespace yuy2 {

namespace {
inline __m128i Mask(int part, int ch) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kInterleaveMasks[part][ch]));
}
}  // namespace

void RowSsse3(const BYTE* src, BYTE* dst, int pairs) {
    int i = 0;
    for (; i + 8 <= pairs; i += 8, src += 32, dst += 48) {
        __m128i b0, g0, r0, b1, g1, r1;
        Kernel<Ops128>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), b0, g0, r0);
        Kernel<Ops128>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16)), b1, g1, r1);
        const __m128i b = _mm_packus_epi16(b0, b1);
        const __m128i g = _mm_packus_epi16(g0, g1);
        const __m128i r = _mm_packus_epi16(r0, r1);
        for (int part = 0; part < 3; ++part) {
            const __m128i out = _mm_or_si128(
                _mm_or_si128(_mm_shuffle_epi8(b, Mask(part, 0)), _mm_shuffle_epi8(g, Mask(part, 1))),
                _mm_shuffle_epi8(r, Mask(part, 2)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * part), out);
        }
    }
    RowScalar(src, dst, pairs - i);
}

}  // namespace yuy2
