#include <cmath>
#include <cstdint>
#include <cstring>

#include "runtime/gfx/Blend.h"
#include "runtime/gfx/Raster.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace rt {
using namespace gfxdetail;

namespace {

// Pixels are tested in runs this long: a run that is all opaque is copied in one
// go, one that is all transparent skipped, anything else blended pixel by pixel.
constexpr int kRun = 16;

void alphaRange(const uint8_t* s, int n, uint8_t& all, uint8_t& any) {
    uint8_t andA = 255, orA = 0;
    for (int i = 0; i < n; ++i) {
        andA &= s[i * 4 + 3];
        orA |= s[i * 4 + 3];
    }
    all = andA;
    any = orA;
}

void overRowOpaqueParam(uint8_t* d, const uint8_t* s, int n) {
    uint8_t all, any;
    alphaRange(s, n, all, any);
    if (all == 255) {
        std::memcpy(d, s, size_t(n) * 4);
        return;
    }
    if (any == 0) return;
    for (int start = 0; start < n; start += kRun) {
        int len = std::min(kRun, n - start);
        const uint8_t* sp = s + start * 4;
        uint8_t* dp = d + start * 4;
        alphaRange(sp, len, all, any);
        if (all == 255) {
            std::memcpy(dp, sp, size_t(len) * 4);
        } else if (any == 0) {
            // all clear: nothing to draw
        } else if (rowOpaque(dp, len)) {
            blendRowOntoOpaque(dp, sp, len, 255);
        } else {
            for (int i = 0; i < len; ++i)
                blendOver(dp + i * 4, sp[i * 4], sp[i * 4 + 1], sp[i * 4 + 2], sp[i * 4 + 3]);
        }
    }
}

void overRowWithParam(uint8_t* d, const uint8_t* s, int n, int alpha255) {
    if (rowOpaque(d, n)) {
        blendRowOntoOpaque(d, s, n, alpha255);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const uint8_t* sp = s + i * 4;
        if (sp[3] == 0) continue;
        blendOver(d + i * 4, sp[0], sp[1], sp[2], scaleAlpha(sp[3], alpha255));
    }
}

bool nearWhole(double v) { return std::fabs(v) < 1e9 && std::fabs(v - std::nearbyint(v)) < 1e-6; }

bool isWholeTranslation(const Matrix& m) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && nearWhole(m.tx) && nearWhole(m.ty);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(HC_GFX_NO_SSE2)
// Eight pixels at a time where the machine has AVX2, the same arithmetic as
// blendRowOntoOpaque's (unpacking and packing stay within each 128-bit half, so
// the pixels keep their order).
__attribute__((target("avx2"))) inline __m256i div255Avx2(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i mixAvx2(__m256i sv, __m256i dv, int alpha255) {
    __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sv, 0xFF), 0xFF);
    if (alpha255 != 255) sa = div255Avx2(_mm256_mullo_epi16(sa, _mm256_set1_epi16(short(alpha255))));
    const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), sa);
    return div255Avx2(_mm256_add_epi16(_mm256_mullo_epi16(sv, sa), _mm256_mullo_epi16(dv, inv)));
}

__attribute__((target("avx2"))) void blendRowOntoOpaqueAvx2(uint8_t* d, const uint8_t* s, int n, int alpha255) {
    const __m256i zero = _mm256_setzero_si256(), alphaBytes = _mm256_set1_epi32(int(kAlphaBits));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i * 4));
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i * 4));
        const __m256i lo = mixAvx2(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), alpha255);
        const __m256i hi = mixAvx2(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), alpha255);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i * 4), _mm256_or_si256(_mm256_packus_epi16(lo, hi), alphaBytes));
    }
    blendRowOntoOpaque(d + i * 4, s + i * 4, n - i, alpha255);
}

// The widest blend onto opaque pixels this machine runs, chosen once.
void (*const blendOntoOpaque)(uint8_t*, const uint8_t*, int, int) = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? blendRowOntoOpaqueAvx2 : blendRowOntoOpaque;
}();
#else
void (*const blendOntoOpaque)(uint8_t*, const uint8_t*, int, int) = blendRowOntoOpaque;
#endif

// Rows this far ahead are asked for from memory while a row is drawn. After a pause
// between frames nothing is cached, and neither runs scattered over a picture (a
// ring's two edges in every row) nor short rows let the machine's own prefetching
// keep up: each run would wait for memory in turn.
constexpr int kRowsAhead = 8;

// Kept inline: on its own, a function that only prefetches counts as doing nothing,
// and the compiler drops the calls.
HC_GFX_ALWAYS_INLINE void prefetchRow(const AlphaSpans& spans, const Bitmap& src, int sy, const Bitmap& dst, int y,
                                      int ox, int sx0, int sx1) {
    const uint8_t* srow = src.row(sy);
    const uint8_t* drow = dst.row(y);
    for (uint32_t i = spans.rowBegin(sy), end = spans.rowEnd(sy); i < end; ++i) {
        const AlphaSpans::Run run = spans.run(i);
        const int a = std::max(run.x0, sx0), b = std::min(run.x1, sx1);
        for (int k = 0; k < (b - a) * 4; k += kCacheLine) {
            HC_GFX_PREFETCH(srow + size_t(a) * 4 + k, 0);
            HC_GFX_PREFETCH(drow + size_t(a + ox) * 4 + k, 1);
        }
    }
}

// Row by row over the picture's alpha runs, worked out once per picture: opaque runs
// are copied, clear stretches never looked at, only the rest blended.
void drawTranslated(Bitmap& dst, const Bitmap& src, int ox, int oy, int alpha255, const ClipRect& r, Under under) {
    int x0 = std::max(r.x0, ox), x1 = std::min<long long>(r.x1, (long long)ox + src.width());
    int y0 = std::max(r.y0, oy), y1 = std::min<long long>(r.y1, (long long)oy + src.height());
    if (x0 >= x1 || y0 >= y1) return;
    const AlphaSpans& spans = src.alphaSpans();
    const int sx0 = x0 - ox, sx1 = x1 - ox;
    if (spans.allOpaque && alpha255 == 255) {
        // Every row one opaque run: copied straight, the runs never read.
        const size_t bytes = size_t(x1 - x0) * 4;
        for (int y = y0; y < y1; ++y) std::memcpy(dst.row(y) + size_t(x0) * 4, src.row(y - oy) + size_t(sx0) * 4, bytes);
        return;
    }
    const Bitmap& target = dst;  // read ahead, not yet written
    for (int y = y0; y < std::min(y1, y0 + kRowsAhead); ++y) prefetchRow(spans, src, y - oy, target, y, ox, sx0, sx1);
    for (int y = y0; y < y1; ++y) {
        const int sy = y - oy;
        if (y + kRowsAhead < y1) prefetchRow(spans, src, sy + kRowsAhead, target, y + kRowsAhead, ox, sx0, sx1);
        const uint8_t* srow = src.row(sy);
        uint8_t* drow = dst.row(y);
        for (uint32_t i = spans.rowBegin(sy), end = spans.rowEnd(sy); i < end; ++i) {
            const AlphaSpans::Run run = spans.run(i);
            const int a = std::max(run.x0, sx0), b = std::min(run.x1, sx1);
            if (a >= b) continue;
            const uint8_t* sp = srow + size_t(a) * 4;
            uint8_t* dp = drow + size_t(a + ox) * 4;
            const int n = b - a;
            if (run.kind == AlphaSpans::Opaque && alpha255 == 255) std::memcpy(dp, sp, size_t(n) * 4);
            else if (under == Under::Opaque || rowOpaque(dp, n)) blendOntoOpaque(dp, sp, n, alpha255);
            else if (alpha255 == 255) overRowOpaqueParam(dp, sp, n);
            else overRowWithParam(dp, sp, n, alpha255);
        }
    }
}

// Narrows the columns [x0, x1) of one target row to those whose centres may map into
// (lo, hi) along one source axis, where coordinate = start + step * (x + 0.5). Widened
// by a pixel: the exact test is made per pixel anyway.
void narrowToAxis(double start, double step, double lo, double hi, int& x0, int& x1) {
    if (step == 0) {
        if (!(start > lo && start < hi)) x1 = x0;
        return;
    }
    double first = (lo - start) / step - 0.5, last = (hi - start) / step - 0.5;
    if (first > last) std::swap(first, last);
    const int a = clampToInt(std::floor(first), x0, x1), b = clampToInt(std::ceil(last) + 1, x0, x1);
    x0 = a;
    x1 = b;
}

constexpr double kOne = 65536.0;
// Matrix entries beyond this put every pixel centre far outside any picture.
constexpr double kFixedRange = 1e8;
int64_t toFixed(double v) { return int64_t(std::llround(std::clamp(v, -1e12, 1e12) * kOne)); }

// Bilinear sampling, clamped at the sprite's border so an enlarged sprite keeps a crisp
// outline; that outline is antialiased by how much of each target pixel it covers. The
// four neighbours are weighted by their alpha, so the colour of a clear pixel never
// bleeds into its neighbours. Positions are 8-bit fixed point: a whole-pixel position
// samples one texel exactly, which keeps this path equal to the translation fast path.
void drawResampled(Bitmap& dst, const Bitmap& src, const Matrix& m, int alpha255, const ClipRect& r) {
    if (!m.invertible()) return;
    const Matrix inv = m.inverted();
    const int sw = src.width(), sh = src.height();
    const Point corners[4] = {m.apply({0, 0}), m.apply({double(sw), 0}), m.apply({0, double(sh)}),
                              m.apply({double(sw), double(sh)})};
    double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int bx0 = clampToInt(std::floor(minX) - 1, r.x0, r.x1), bx1 = clampToInt(std::ceil(maxX) + 1, r.x0, r.x1);
    const int y0 = clampToInt(std::floor(minY) - 1, r.y0, r.y1), y1 = clampToInt(std::ceil(maxY) + 1, r.y0, r.y1);
    // Source units per target pixel across each axis: turns source distances into target ones.
    const double gu = std::hypot(inv.a, inv.c), gv = std::hypot(inv.b, inv.d);
    const double maxU = sw - 1, maxV = sh - 1;
    // Out of the range the fixed-point positions hold, nothing of the picture can show.
    if (!(std::fabs(inv.a) < kFixedRange && std::fabs(inv.b) < kFixedRange && std::fabs(inv.c) < kFixedRange &&
          std::fabs(inv.d) < kFixedRange && std::fabs(inv.tx) < kFixedRange && std::fabs(inv.ty) < kFixedRange))
        return;
    const int64_t du = toFixed(inv.a), dv = toFixed(inv.b);
    // Where a centre lies within half a target pixel of the picture's edge (see edgeCover).
    const int64_t uLo = int64_t(std::ceil((0.5 * gu - 0.5) * kOne)), uHi = int64_t(std::floor((sw - 0.5 * gu - 0.5) * kOne));
    const int64_t vLo = int64_t(std::ceil((0.5 * gv - 0.5) * kOne)), vHi = int64_t(std::floor((sh - 0.5 * gv - 0.5) * kOne));

    for (int y = y0; y < y1; ++y) {
        const double cy = y + 0.5;
        const double rowU = inv.c * cy + inv.tx, rowV = inv.d * cy + inv.ty;
        int x0 = bx0, x1 = bx1;
        narrowToAxis(rowU, inv.a, -0.5 * gu, sw + 0.5 * gu, x0, x1);
        narrowToAxis(rowV, inv.b, -0.5 * gv, sh + 0.5 * gv, x0, x1);
        uint8_t* drow = dst.row(y);
        // Pixel centres in source pixels, less half a pixel, as 1/65536ths: a whole
        // step per target pixel, the same for every x whatever the clip.
        const int64_t u0 = toFixed(rowU + inv.a * 0.5 - 0.5), v0 = toFixed(rowV + inv.b * 0.5 - 0.5);
        for (int x = x0; x < x1; ++x) {
            const int64_t uf = u0 + du * x, vf = v0 + dv * x;
            double cover = 1.0;
            if (uf < uLo || vf < vLo || uf > uHi || vf > vHi) {
                const double u = double(uf) / kOne + 0.5, v = double(vf) / kOne + 0.5;
                cover = edgeCover(u / gu, (sw - u) / gu) * edgeCover(v / gv, (sh - v) / gv);
                if (cover <= 0) continue;
            }
            const int ufix = int(std::clamp<int64_t>(uf >> 8, 0, int64_t(maxU) * 256)),
                      vfix = int(std::clamp<int64_t>(vf >> 8, 0, int64_t(maxV) * 256));
            const int i0 = ufix >> 8, j0 = vfix >> 8;
            const uint32_t fx = uint32_t(ufix & 255), fy = uint32_t(vfix & 255);
            const uint8_t* p00 = src.row(j0) + size_t(i0) * 4;
            const uint8_t* p10 = i0 + 1 < sw ? p00 + 4 : p00;
            const uint8_t* p01 = j0 + 1 < sh ? p00 + src.stride() : p00;
            const uint8_t* p11 = i0 + 1 < sw ? p01 + 4 : p01;
            // Clear all round: nothing to draw, and no weights to work out.
            if ((p00[3] | p10[3] | p01[3] | p11[3]) == 0) continue;
            uint8_t rgb[4];
            int a8;
            if ((p00[3] & p10[3] & p01[3] & p11[3]) == 255) {
                bilinearOpaque(p00, p10, p01, p11, uint16_t(fx), uint16_t(fy), rgb);
                a8 = 255;
            } else {
                // Weights sum to 65536; each neighbour counts by its alpha too.
                const uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy,
                               w11 = fx * fy;
                const uint32_t q00 = w00 * p00[3], q10 = w10 * p10[3], q01 = w01 * p01[3], q11 = w11 * p11[3];
                const uint32_t pa = q00 + q10 + q01 + q11;  // at most 65536 * 255
                a8 = int((pa + 32768) >> 16);
                if (a8 == 0) continue;
                const float rcp = 1.0f / float(pa);
                for (int k = 0; k < 3; ++k) {
                    const uint32_t sum = q00 * p00[k] + q10 * p10[k] + q01 * p01[k] + q11 * p11[k];
                    rgb[k] = uint8_t(std::min(255.0f, float(sum) * rcp + 0.5f));
                }
            }
            if (cover < 1.0) a8 = int(std::lround(a8 * cover));
            uint8_t* d = drow + size_t(x) * 4;
            if (a8 == 255 && alpha255 == 255) {
                d[0] = rgb[0];
                d[1] = rgb[1];
                d[2] = rgb[2];
                d[3] = 255;
                continue;
            }
            blendOver(d, rgb[0], rgb[1], rgb[2], scaleAlpha(a8, alpha255));
        }
    }
}

void draw(Bitmap& dst, const Bitmap& src, const Matrix& m, double alpha, const ClipRect* clip, bool allowFast,
          Under under) {
    const int alpha255 = alphaParam255(alpha);
    if (alpha255 == 0 || src.empty() || dst.empty()) return;
    if (&dst == &src) {
        // Drawing a bitmap into itself would read pixels already overwritten.
        const Bitmap copy = src;
        draw(dst, copy, m, alpha, clip, allowFast, under);
        return;
    }
    const ClipRect r = effectiveClip(dst, clip);
    if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
    if (allowFast && isWholeTranslation(m)) {
        drawTranslated(dst, src, int(std::lround(m.tx)), int(std::lround(m.ty)), alpha255, r, under);
        return;
    }
    drawResampled(dst, src, m, alpha255, r);
}

}  // namespace

void drawBitmap(Bitmap& dst, const Bitmap& src, const Matrix& m, double alpha, const ClipRect* clip, Under under) {
    draw(dst, src, m, alpha, clip, true, under);
}

void drawBitmapSampled(Bitmap& dst, const Bitmap& src, const Matrix& m, double alpha, const ClipRect* clip) {
    draw(dst, src, m, alpha, clip, false, Under::Unknown);
}

}  // namespace rt
