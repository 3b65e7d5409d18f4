// The SSE2 row: vector arithmetic, byte interleave through memory (SSE2 has no byte shuffle).
#include "Yuy2Kernel.h"

namespace yuy2 {

void RowSse2(const BYTE* src, BYTE* dst, int pairs) {
    int i = 0;
    for (; i + 8 <= pairs; i += 8, src += 32, dst += 48) {
        __m128i b0, g0, r0, b1, g1, r1;
        Kernel<Ops128>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), b0, g0, r0);
        Kernel<Ops128>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16)), b1, g1, r1);
        alignas(16) BYTE bb[16], gg[16], rr[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(bb), _mm_packus_epi16(b0, b1));
        _mm_store_si128(reinterpret_cast<__m128i*>(gg), _mm_packus_epi16(g0, g1));
        _mm_store_si128(reinterpret_cast<__m128i*>(rr), _mm_packus_epi16(r0, r1));
        for (int p = 0; p < 16; ++p) {
            dst[3 * p] = bb[p];
            dst[3 * p + 1] = gg[p];
            dst[3 * p + 2] = rr[p];
        }
    }
    RowScalar(src, dst, pairs - i);
}

}  // namespace yuy2
