#pragma once
// Internal to the gfx layer: straight-alpha source-over on single pixels and on runs,
// and the clip and coverage arithmetic that the drawing routines share.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "runtime/gfx/Raster.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt::gfxdetail {

// Asking for memory ahead of use, where the compiler offers a way; nothing elsewhere.
#if defined(__GNUC__) || defined(__clang__)
#define HC_GFX_PREFETCH(p, forWriting) __builtin_prefetch((p), (forWriting))
#define HC_GFX_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define HC_GFX_PREFETCH(p, forWriting) ((void)0)
#define HC_GFX_ALWAYS_INLINE inline
#endif
constexpr int kCacheLine = 64;

// The opacity parameter as 0..255; >= 1 is full, NaN and <= 0 draw nothing.
inline int alphaParam255(double alpha) {
    if (!(alpha > 0)) return 0;
    if (alpha >= 1) return 255;
    return int(std::lround(alpha * 255.0));
}

// x / 255 rounded to nearest, for x in 0..65535; the same as (x + 127) / 255 but
// plain shifts, which the compiler can vectorise.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Source alpha after the opacity parameter, rounded to 0..255.
inline int scaleAlpha(int a, int alpha255) { return int(div255(uint32_t(a * alpha255))); }

// outA = sA + dA(1-sA); outRGB = (sRGB*sA + dRGB*dA*(1-sA)) / outA, all in 0..255.
// A transparent target simply takes the source colour: its own colour has no weight.
inline void blendOver(uint8_t* d, uint8_t sr, uint8_t sg, uint8_t sb, int sa) {
    if (sa <= 0) return;
    int da = d[3];
    if (sa >= 255 || da == 0) {
        d[0] = sr;
        d[1] = sg;
        d[2] = sb;
        d[3] = uint8_t(std::min(sa, 255));
        return;
    }
    int inv = 255 - sa;
    if (da == 255) {
        d[0] = uint8_t(div255(sr * sa + d[0] * inv));
        d[1] = uint8_t(div255(sg * sa + d[1] * inv));
        d[2] = uint8_t(div255(sb * sa + d[2] * inv));
        return;
    }
    // Scaled by 255: outA255 = sa*255 + da*(255-sa), in 1..65025.
    int ws = sa * 255, wd = da * inv, outA = ws + wd, half = outA / 2;
    d[0] = uint8_t((sr * ws + d[0] * wd + half) / outA);
    d[1] = uint8_t((sg * ws + d[1] * wd + half) / outA);
    d[2] = uint8_t((sb * ws + d[2] * wd + half) / outA);
    d[3] = uint8_t(div255(uint32_t(outA)));
}

// True when all n pixels are opaque.
inline bool rowOpaque(const uint8_t* p, int n) {
    uint8_t all = 255;
    for (int i = 0; i < n; ++i) all &= p[i * 4 + 3];
    return all == 255;
}

// Whole pixels as one 32-bit word, two channels at a time in 16-bit lanes: the
// channel order in the word depends on the machine, the arithmetic does not.
inline uint32_t loadPixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void storePixel(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr uint32_t kAlphaBits = kLittleEndian ? 0xFF000000u : 0x000000FFu;
constexpr int kAlphaShift = kLittleEndian ? 24 : 0;
constexpr uint32_t kLanes = 0x00FF00FFu;

// div255 in both lanes at once; a lane holds at most 255 * 255.
inline uint32_t div255Lanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// Source word s over an opaque target word d with source alpha sa; exactly blendOver.
inline uint32_t mixOntoOpaque(uint32_t s, uint32_t d, uint32_t sa) {
    const uint32_t inv = 255 - sa;
    const uint32_t lo = div255Lanes((s & kLanes) * sa + (d & kLanes) * inv);
    const uint32_t hi = div255Lanes(((s >> 8) & kLanes) * sa + ((d >> 8) & kLanes) * inv);
    return lo | (hi << 8) | kAlphaBits;
}

#if defined(__clang__) || (defined(__GNUC__) && __GNUC__ >= 12)
#define HC_GFX_VECTOR 1
// Eight 16-bit lanes (two pixels) for the bilinear mix.
typedef uint8_t Bytes8 __attribute__((vector_size(8)));
typedef uint16_t Lanes8 __attribute__((vector_size(16)));

// Four source pixels over four opaque target pixels, each channel as blendOver has
// it, in sixteen 16-bit lanes; the compiler maps this onto SSE2 or NEON.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Lanes16 __attribute__((vector_size(32)));

// div255 in every lane, in place (a 32-byte vector is not passed by value: that
// would depend on AVX being on).
inline void div255Lanes16(Lanes16& x) {
    x += 128;
    x = (x + (x >> 8)) >> 8;
}

inline void mixFourOntoOpaque(uint8_t* d, const uint8_t* s, uint16_t alpha255) {
    Bytes16 sb, db;
    std::memcpy(&sb, s, 16);
    std::memcpy(&db, d, 16);
    const Lanes16 sv = __builtin_convertvector(sb, Lanes16), dv = __builtin_convertvector(db, Lanes16);
    Lanes16 sa = __builtin_shufflevector(sv, sv, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15) * alpha255;
    div255Lanes16(sa);
    const Lanes16 keepAlpha = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    Lanes16 out = sv * sa + dv * (255 - sa);
    div255Lanes16(out);
    out |= keepAlpha;
    const Bytes16 ob = __builtin_convertvector(out, Bytes16);
    std::memcpy(d, &ob, 16);
}

// Four opaque texels mixed with 8-bit weights, rows first; the result's alpha lane is junk.
inline void bilinearOpaque(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11,
                           uint16_t fx, uint16_t fy, uint8_t* out) {
    Bytes8 top, bottom;
    std::memcpy(&top, p00, 4);
    std::memcpy(reinterpret_cast<uint8_t*>(&top) + 4, p10, 4);
    std::memcpy(&bottom, p01, 4);
    std::memcpy(reinterpret_cast<uint8_t*>(&bottom) + 4, p11, 4);
    const uint16_t gx = uint16_t(256 - fx);
    const Lanes8 wx = {gx, gx, gx, gx, fx, fx, fx, fx};
    const Lanes8 t = __builtin_convertvector(top, Lanes8) * wx, b = __builtin_convertvector(bottom, Lanes8) * wx;
    const Lanes8 tRow = (t + __builtin_shufflevector(t, t, 4, 5, 6, 7, 0, 1, 2, 3) + 128) >> 8;
    const Lanes8 bRow = (b + __builtin_shufflevector(b, b, 4, 5, 6, 7, 0, 1, 2, 3) + 128) >> 8;
    const Lanes8 mixed = (tRow * uint16_t(256 - fy) + bRow * fy + 128) >> 8;
    const Bytes8 bytesOut = __builtin_convertvector(mixed, Bytes8);
    std::memcpy(out, &bytesOut, 4);
}
#else
inline void bilinearOpaque(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11,
                           uint16_t fx, uint16_t fy, uint8_t* out) {
    for (int k = 0; k < 4; ++k) {
        const uint32_t t = (p00[k] * (256u - fx) + p10[k] * uint32_t(fx) + 128) >> 8;
        const uint32_t b = (p01[k] * (256u - fx) + p11[k] * uint32_t(fx) + 128) >> 8;
        out[k] = uint8_t((t * (256u - fy) + b * fy + 128) >> 8);
    }
}
#endif

// blendOver for a run whose target is known opaque (the usual case: drawing onto the
// stage), several pixels at a time; the pixels are exactly blendOver's. Onto an opaque
// target blendOver is one formula for every source alpha, clear and opaque included,
// so the wide loop needs no tests.
inline void blendRowOntoOpaque(uint8_t* d, const uint8_t* s, int n, int alpha255) {
    int i = 0;
#if defined(__SSE2__) && !defined(HC_GFX_NO_SSE2)
    if (kLittleEndian) {
        const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), param = _mm_set1_epi16(short(alpha255));
        const __m128i alphaBytes = _mm_set1_epi32(int(kAlphaBits));
        const auto div255 = [](__m128i x) {
            x = _mm_add_epi16(x, _mm_set1_epi16(128));
            return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
        };
        // Two pixels in 16-bit lanes: s * sa + d * (255 - sa), divided by 255.
        const auto mix = [&](__m128i sv, __m128i dv) {
            __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sv, 0xFF), 0xFF);
            if (alpha255 != 255) sa = div255(_mm_mullo_epi16(sa, param));
            return div255(_mm_add_epi16(_mm_mullo_epi16(sv, sa), _mm_mullo_epi16(dv, _mm_sub_epi16(c255, sa))));
        };
        for (; i + 4 <= n; i += 4) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * 4));
            const __m128i lo = mix(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
            const __m128i hi = mix(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), _mm_or_si128(_mm_packus_epi16(lo, hi), alphaBytes));
        }
    }
#elif defined(HC_GFX_VECTOR)
    for (; i + 4 <= n; i += 4) mixFourOntoOpaque(d + i * 4, s + i * 4, uint16_t(alpha255));
#endif
    for (; i < n; ++i) {
        const uint32_t sv = loadPixel(s + i * 4);
        const uint32_t sa = div255(((sv >> kAlphaShift) & 255) * uint32_t(alpha255));
        if (sa == 0) continue;
        storePixel(d + i * 4, sa == 255 ? sv : mixOntoOpaque(sv, loadPixel(d + i * 4), sa));
    }
}

// The same with one colour (alpha ignored) and one alpha for the whole run.
inline void blendColorOntoOpaque(uint8_t* d, int n, const uint8_t (&px)[4], int sa) {
    const uint32_t sv = loadPixel(px) | kAlphaBits;
    for (int i = 0; i < n; ++i) storePixel(d + i * 4, mixOntoOpaque(sv, loadPixel(d + i * 4), uint32_t(sa)));
}

// One pixel, then the run doubled by copies: memcpy moves wide words, a 4-byte loop does not.
inline void fillRowColor(uint8_t* d, int n, const uint8_t (&px)[4]) {
    if (n <= 0) return;
    std::memcpy(d, px, 4);
    for (int done = 1; done < n;) {
        const int more = std::min(done, n - done);
        std::memcpy(d + size_t(done) * 4, d, size_t(more) * 4);
        done += more;
    }
}

// The target's rectangle that may be written: the bitmap meet the clip.
inline ClipRect effectiveClip(const Bitmap& dst, const ClipRect* clip) {
    ClipRect r{0, 0, dst.width(), dst.height()};
    if (clip) {
        r.x0 = std::max(r.x0, clip->x0);
        r.y0 = std::max(r.y0, clip->y0);
        r.x1 = std::min(r.x1, clip->x1);
        r.y1 = std::min(r.y1, clip->y1);
    }
    return r;
}

// Coverage across one axis of a placed rectangle from a pixel centre's signed distances
// (in target pixels) to its two edges; exact for edges along the pixel grid.
inline double edgeCover(double distLo, double distHi) {
    return std::clamp(std::min(distLo + 0.5, 1.0) + std::min(distHi + 0.5, 1.0) - 1.0, 0.0, 1.0);
}

// A double pixel bound made safe to turn into an int (huge scales, NaN).
inline int clampToInt(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (v > hi) return hi;
    return int(v);
}

}  // namespace rt::gfxdetail
