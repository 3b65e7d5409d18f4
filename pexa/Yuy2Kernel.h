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
//   B = y + 2d + ((10748 y + 1180 d) >> 16)
//   G = y - e + ((10748 y + 12255 e - 25624 d) >> 16)
//   R = y + 2e + ((10748 y - 26477 e) >> 16)
// because (65536 s + t) >> 16 = s + (t >> 16) for whole numbers. The inner sums are 32-bit,
// the outer ones fit 16 bits, and the final pack clamps to 0..255.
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
    static V MulLo(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V MulHi(V a, V b) { return _mm_mulhi_epi16(a, b); }
    static V UnpLo16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
    static V UnpHi16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
    static V UnpLo32(V a, V b) { return _mm_unpacklo_epi32(a, b); }
    static V UnpHi32(V a, V b) { return _mm_unpackhi_epi32(a, b); }
    static V Sra16of32(V a) { return _mm_srai_epi32(a, 16); }
    static V Packs32(V a, V b) { return _mm_packs_epi32(a, b); }
    static V DupEven(V a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xA0), 0xA0); }
    static V DupOdd(V a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xF5), 0xF5); }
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
    static V MulLo(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V MulHi(V a, V b) { return _mm256_mulhi_epi16(a, b); }
    static V UnpLo16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
    static V UnpHi16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
    static V UnpLo32(V a, V b) { return _mm256_unpacklo_epi32(a, b); }
    static V UnpHi32(V a, V b) { return _mm256_unpackhi_epi32(a, b); }
    static V Sra16of32(V a) { return _mm256_srai_epi32(a, 16); }
    static V Packs32(V a, V b) { return _mm256_packs_epi32(a, b); }
    static V DupEven(V a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xA0), 0xA0); }
    static V DupOdd(V a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xF5), 0xF5); }
};
#endif

// 8 pixels per 128 bits of source (4 macropixels) to 16-bit B, G, R in pixel order.
template <typename O>
inline void Kernel(typename O::V v, typename O::V& b, typename O::V& g, typename O::V& r) {
    typedef typename O::V V;
    const V y = O::Sub16(O::And(v, O::Set16(0x00FF)), O::Set16(16));  // y of pixels 0..7
    const V uv = O::Sub16(O::Srli16(v), O::Set16(128));                 // d0 e0 d1 e1 ...
    const V chromaB = O::Madd(uv, O::Set32(1180));
    const V chromaG = O::Madd(uv, O::Set32(static_cast<int>((12255u << 16) | static_cast<unsigned short>(-25624))));
    const V chromaR = O::Madd(uv, O::Set32(static_cast<int>(static_cast<unsigned>(-26477) << 16)));
    const V k = O::Set16(10748);
    const V lo = O::MulLo(y, k);
    const V hi = O::MulHi(y, k);
    const V luma0 = O::UnpLo16(lo, hi);  // pixels 0..3, 32-bit
    const V luma1 = O::UnpHi16(lo, hi);  // pixels 4..7
    auto inner = [&](V chroma) {
        const V t0 = O::Sra16of32(O::Add32(luma0, O::UnpLo32(chroma, chroma)));
        const V t1 = O::Sra16of32(O::Add32(luma1, O::UnpHi32(chroma, chroma)));
        return O::Packs32(t0, t1);
    };
    const V d = O::DupEven(uv);
    const V e = O::DupOdd(uv);
    b = O::Add16(O::Add16(y, O::Add16(d, d)), inner(chromaB));
    g = O::Add16(O::Sub16(y, e), inner(chromaG));
    r = O::Add16(O::Add16(y, O::Add16(e, e)), inner(chromaR));
}

}  // namespace
}  // namespace yuy2
