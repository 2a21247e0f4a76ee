#include "engine/render/Blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

inline uint32_t blendOne(uint32_t s, uint32_t d, int alphaShift) {
    const uint32_t a = (s >> alphaShift) & 255u;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sc = (s >> shift) & 255u, dc = (d >> shift) & 255u;
        const uint32_t m = shift == alphaShift ? 255u : a;
        out |= (((sc * m) >> 8) + ((dc * (255u - a)) >> 8)) << shift;
    }
    return out;
}

}  // namespace

#if defined(__SSE2__)
namespace {
// Four pixels: the source over the destination.
inline __m128i blendFour(__m128i sp, __m128i dp, __m128i shift, __m128i alphaLane) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i byte = _mm_set1_epi32(255);
    const __m128i a = _mm_and_si128(_mm_srl_epi32(sp, shift), byte);
    const __m128i clear = _mm_cmpeq_epi32(a, zero);
    const __m128i opaque = _mm_cmpeq_epi32(a, byte);
    // a in every byte of its pixel; the multiplier of the source takes 255 in the alpha byte.
    const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 8));
    const __m128i aAll = _mm_or_si128(a2, _mm_slli_epi32(a2, 16));
    const __m128i mul = _mm_or_si128(aAll, alphaLane);
    const __m128i inv = _mm_xor_si128(aAll, _mm_set1_epi32(-1));
    auto half = [&](__m128i sv, __m128i dv, __m128i m, __m128i i) {
        const __m128i s16 = _mm_srli_epi16(_mm_mullo_epi16(sv, m), 8);
        const __m128i d16 = _mm_srli_epi16(_mm_mullo_epi16(dv, i), 8);
        return _mm_add_epi16(s16, d16);
    };
    const __m128i lo = half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), _mm_unpacklo_epi8(mul, zero),
                            _mm_unpacklo_epi8(inv, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), _mm_unpackhi_epi8(mul, zero),
                            _mm_unpackhi_epi8(inv, zero));
    __m128i mixed = _mm_packus_epi16(lo, hi);
    // Clear pixels keep what was there, opaque ones take the source whole.
    mixed = _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, mixed));
    return _mm_or_si128(_mm_and_si128(opaque, sp), _mm_andnot_si128(opaque, mixed));
}
}  // namespace
#endif

void BlendRow(const uint32_t* s, uint32_t* d, int w, int alphaShift) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i alphaLane = _mm_set1_epi32(static_cast<int>(255u << alphaShift));
    const __m128i shift = _mm_cvtsi32_si128(alphaShift);
    for (; x + 4 <= w; x += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        // Runs of clear pixels (most of a line of text) are passed over,
        // runs of opaque ones (inside a picture) copied.
        const __m128i a = _mm_and_si128(sp, alphaLane);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaLane)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sp);
            continue;
        }
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), blendFour(sp, dp, shift, alphaLane));
    }
    if (x < w) {
        // The last one to three pixels, through four in a buffer.
        uint32_t sb[4] = {0, 0, 0, 0}, db[4] = {0, 0, 0, 0};
        const int n = w - x;
        for (int k = 0; k < n; ++k) {
            sb[k] = s[x + k];
            db[k] = d[x + k];
        }
        const __m128i out = blendFour(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sb)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(db)), shift, alphaLane);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(db), out);
        for (int k = 0; k < n; ++k) d[x + k] = db[k];
        x = w;
    }
#endif
    for (; x < w; ++x) d[x] = blendOne(s[x], d[x], alphaShift);
}

void BlendPixels(const uint32_t* src, size_t srcStride, uint32_t* dst, size_t dstStride, int w, int h, int alphaShift) {
    for (int y = 0; y < h; ++y)
        BlendRow(src + static_cast<size_t>(y) * srcStride, dst + static_cast<size_t>(y) * dstStride, w, alphaShift);
}

void BlendFill(uint32_t* dst, size_t stride, int w, int h, const uint8_t rgba[4], const int shifts[3], int alphaShift) {
    const unsigned a = rgba[3], inva = 255u - a;
    // The colour's share is the same for every pixel, and what is left of each
    // channel depends on its value alone: a table rather than a division a pixel.
    uint32_t keep[256];
    for (unsigned v = 0; v < 256; ++v) keep[v] = v * inva / 255u;
    uint32_t add = 0;
    for (int c = 0; c < 3; ++c) add |= (rgba[c] * a / 255u) << shifts[c];
    if (alphaShift >= 0) add |= a << alphaShift;
    const int rs = shifts[0], gs = shifts[1], bs = shifts[2];
    for (int y = 0; y < h; ++y) {
        uint32_t* row = dst + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            uint32_t out = add + (keep[(p >> rs) & 255u] << rs) + (keep[(p >> gs) & 255u] << gs) +
                           (keep[(p >> bs) & 255u] << bs);
            if (alphaShift >= 0) out += keep[(p >> alphaShift) & 255u] << alphaShift;
            row[x] = out;
        }
    }
}

}  // namespace engine
