// The AVX2 row: 32 pixels a step; the kernel runs on both 128-bit lanes at once.
#include "Yuy2Kernel.h"

namespace yuy2 {

namespace {
inline __m256i Mask(int part, int ch) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kInterleaveMasks[part][ch])));
}
}  // namespace

void RowAvx2(const BYTE* src, BYTE* dst, int pairs) {
    int i = 0;
    for (; i + 16 <= pairs; i += 16, src += 64, dst += 96) {
        // Lanes: pixels 0-7 | 8-15 and 16-23 | 24-31.
        __m256i b0, g0, r0, b1, g1, r1;
        Kernel<Ops256>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)), b0, g0, r0);
        Kernel<Ops256>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 32)), b1, g1, r1);
        // The pack leaves 0-7, 16-23 | 8-15, 24-31; put the pixels back in order.
        const __m256i b = _mm256_permute4x64_epi64(_mm256_packus_epi16(b0, b1), 0xD8);
        const __m256i g = _mm256_permute4x64_epi64(_mm256_packus_epi16(g0, g1), 0xD8);
        const __m256i r = _mm256_permute4x64_epi64(_mm256_packus_epi16(r0, r1), 0xD8);
        __m256i out[3];
        for (int part = 0; part < 3; ++part)
            out[part] = _mm256_or_si256(
                _mm256_or_si256(_mm256_shuffle_epi8(b, Mask(part, 0)), _mm256_shuffle_epi8(g, Mask(part, 1))),
                _mm256_shuffle_epi8(r, Mask(part, 2)));
        // Low lanes hold bytes 0-47 of the 96, high lanes bytes 48-95.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_permute2x128_si256(out[0], out[1], 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 32), _mm256_permute2x128_si256(out[2], out[0], 0x30));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 64), _mm256_permute2x128_si256(out[1], out[2], 0x31));
    }
    RowSsse3(src, dst, pairs - i);
}

}  // namespace yuy2
