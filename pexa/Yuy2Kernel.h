// The vector kernel of the YUY2 conversion, for the row functions of each instruction set.
// Each row file is compiled with its own instruction-set flags and gets its own copy of
// these templates (internal linkage), so no copy built for a newer CPU can be picked for an
// older one.
#pragma once
#include <windows.h>
#include <immintrin.h>

namespace yuy2 {

typedef void (*RowFn)(const BYTE* src, BYTE* dst, int pairs);

// The formula as written; the reference of every other path and the tail of the vector rows.
void RowScalar(const BYTE* src, BYTE* dst, int pairs);
void RowSse2(const BYTE* src, BYTE* dst, int pairs);
void RowSsse3(const BYTE* src, BYTE* dst, int pairs);
void RowAvx2(const BYTE* src, BYTE* dst, int pairs);

// pshufb masks that scatter 16 B, G or R bytes into the three 16-byte parts of 48 BGR bytes:
// [output part][channel][byte].
extern const signed char kInterleaveMasks[3][3][16];

namespace {

// The vector forms split each product so that every step fits 16-bit multiplies and stays
// exact: 76284 = 65536 + 10748, 132252 = 2 x 65536 + 1180, -53281 = -65536 + 12255,
// 104595 = 2 x 65536 - 26477. With y = Y - 16:
//   B = y + ((10748 y + 1180 d + 65536 x 2d) >> 16)
//   G = y + ((10748 y + 12255 e - 25624 d - 65536 x e) >> 16)
//   R = y + ((10748 y - 26477 e + 65536 x 2e) >> 16)
// because (65536 s + t) >> 16 = s + (t >> 16) for whole numbers. The inner sums are 32-bit
// (pmaddwd on the words as they lie: Y0 Y1 ... and U V ...), the outer one fits 16 bits, and
// the final pack clamps to 0..255. A 32-bit lane holds one macropixel, so its chroma term
// serves both pixels: the even pixel's sum gives the low word, the odd one's the high word.
#ifdef __SSE2__
struct Ops128 {
    typedef __m128i V;
    static V Set16(short x) { return _mm_set1_epi16(x); }
    static V Set32(int x) { return _mm_set1_epi32(x); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V Srli16(V a) { return _mm_srli_epi16(a, 8); }
    static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
    static V Madd(V a, V b) { return _mm_madd_epi16(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V Sub32(V a, V b) { return _mm_sub_epi32(a, b); }
    static V Srli32by16(V a) { return _mm_srli_epi32(a, 16); }
    static V Slli32by17(V a) { return _mm_slli_epi32(a, 17); }
};
#endif

#ifdef __AVX2__
// Every step works within 128-bit lanes, so the kernel is the same on 256 bits.
struct Ops256 {
    typedef __m256i V;
    static V Set16(short x) { return _mm256_set1_epi16(x); }
    static V Set32(int x) { return _mm256_set1_epi32(x); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V Srli16(V a) { return _mm256_srli_epi16(a, 8); }
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
    static V Madd(V a, V b) { return _mm256_madd_epi16(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Sub32(V a, V b) { return _mm256_sub_epi32(a, b); }
    static V Srli32by16(V a) { return _mm256_srli_epi32(a, 16); }
    static V Slli32by17(V a) { return _mm256_slli_epi32(a, 17); }
};
#endif

// 8 pixels per 128 bits of source (4 macropixels) to 16-bit B, G, R in pixel order.
template <typename O>
inline void Kernel(typename O::V v, typename O::V& b, typename O::V& g, typename O::V& r) {
    typedef typename O::V V;
    const V high = O::Set32(static_cast<int>(0xFFFF0000u));
    const V y = O::Sub16(O::And(v, O::Set16(0x00FF)), O::Set16(16));  // Y0 Y1 Y2 ... less 16
    const V uv = O::Sub16(O::Srli16(v), O::Set16(128));                 // d0 e0 d1 e1 ...
    const V lumaEven = O::Madd(y, O::Set32(10748));                     // 10748 y of pixels 0, 2, 4, 6
    const V lumaOdd = O::Madd(y, O::Set32(static_cast<int>(10748u << 16)));  // pixels 1, 3, 5, 7
    const V e65536 = O::And(uv, high);                                   // 65536 e per macropixel
    const V chromaB = O::Add32(O::Madd(uv, O::Set32(1180)), O::Slli32by17(uv));
    const V chromaG = O::Sub32(
        O::Madd(uv, O::Set32(static_cast<int>((12255u << 16) | static_cast<unsigned short>(-25624)))), e65536);
    const V chromaR = O::Add32(O::Madd(uv, O::Set32(static_cast<int>(static_cast<unsigned>(-26477) << 16))),
                               O::Add32(e65536, e65536));
    auto outer = [&](V chroma) {
        // Bits 16..31 of the even sum into the low word, of the odd sum into the high word.
        return O::Or(O::Srli32by16(O::Add32(lumaEven, chroma)), O::And(O::Add32(lumaOdd, chroma), high));
    };
    b = O::Add16(y, outer(chromaB));
    g = O::Add16(y, outer(chromaG));
    r = O::Add16(y, outer(chromaR));
}

}  // namespace
}  // namespace yuy2
