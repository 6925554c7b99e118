#include "runtime/backend/sdl/StageScaler.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace rt::sdl {

// Stage rows are read four bytes at a time, red in the lowest.
static_assert(std::endian::native == std::endian::little);

StageFit StageFit::of(int windowW, int windowH, int stageW, int stageH) {
    StageFit f;
    f.stageW = stageW;
    f.stageH = stageH;
    if (windowW <= 0 || windowH <= 0 || stageW <= 0 || stageH <= 0) return f;
    // A whole multiple fits where the side that limits the stage is one.
    if (windowW % stageW == 0 && int64_t(windowW / stageW) * stageH <= windowH) f.times = windowW / stageW;
    if (windowH % stageH == 0 && int64_t(windowH / stageH) * stageW <= windowW) f.times = windowH / stageH;
    if (f.times > 0) {
        f.w = stageW * f.times;
        f.h = stageH * f.times;
    } else if (int64_t(windowW) * stageH <= int64_t(windowH) * stageW) {
        f.w = windowW;
        f.h = int(int64_t(stageH) * windowW / stageW);
    } else {
        f.h = windowH;
        f.w = int(int64_t(stageW) * windowH / stageH);
    }
    f.x = (windowW - f.w) / 2;
    f.y = (windowH - f.h) / 2;
    return f;
}

Point StageFit::toStage(double windowX, double windowY) const {
    if (w <= 0 || h <= 0) return {windowX, windowY};
    return {(windowX - x) * stageW / w, (windowY - y) * stageH / h};
}

void StageScaler::Taps::make(int windowSide, int stageSide) {
    first.assign(size_t(std::max(windowSide, 0)), 0);
    weight.assign(first.size(), 0);
    const int last = std::max(stageSide - 2, 0);
    for (int i = 0; i < windowSide; ++i) {
        // The window pixel's centre in stage pixels, in 256ths, less half a pixel:
        // the two stage pixels whose centres lie either side of it.
        const int64_t at = (int64_t(2 * i + 1) * stageSide * 256) / (int64_t(2) * windowSide) - 128;
        const int64_t whole = std::clamp<int64_t>(at >> 8, 0, last);
        first[size_t(i)] = int(whole);
        weight[size_t(i)] = uint32_t(std::clamp<int64_t>(at - whole * 256, 0, 256));
    }
}

std::pair<int, int> StageScaler::Taps::reading(int from, int to, int stageSide) const {
    // A window pixel reads first and first + 1 (first alone on a one-pixel stage).
    const int step = stageSide > 1 ? 1 : 0;
    const auto begin = std::lower_bound(first.begin(), first.end(), from - step);
    const auto end = std::upper_bound(begin, first.end(), to - 1);
    return {int(begin - first.begin()), int(end - first.begin())};
}

void StageScaler::prepare(SDL_Surface* surface, const StageFit& fit) {
    const SDL_PixelFormat* f = surface->format;
    auto eightBits = [](uint32_t mask, int shift, int loss) { return loss == 0 && mask == uint32_t(0xff) << shift; };
    m_direct = f->BytesPerPixel == 4 && eightBits(f->Rmask, f->Rshift, f->Rloss) &&
               eightBits(f->Gmask, f->Gshift, f->Gloss) && eightBits(f->Bmask, f->Bshift, f->Bloss);
    // Rows for any other surface are made in the stage's own RGBA and converted by SDL.
    m_packing = m_direct ? PixelPacking{f->Rshift, f->Gshift, f->Bshift, f->Amask} : PixelPacking{};
    if (!(fit == m_fit) && fit.times == 0) {
        m_columns.make(fit.w, fit.stageW);
        m_rows.make(fit.h, fit.stageH);
    }
    m_fit = fit;
    m_row.resize(size_t(std::max(surface->w, 0)));
}

uint32_t* StageScaler::rowAt(SDL_Surface* surface, int x, int y) {
    if (!m_direct) return m_row.data();
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch)) + x;
}

void StageScaler::finish(SDL_Surface* surface, int x, int y, int count) {
    if (m_direct || count <= 0) return;
    uint8_t* to = static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch) +
                  size_t(x) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(count, 1, SDL_PIXELFORMAT_RGBA32, m_row.data(), count * 4, surface->format->format, to,
                      surface->pitch);
}

namespace {

// a and b mixed, b weighing w of 256; two channels at a time, each in 16 bits.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    const uint32_t rb = (((a & 0xff00ff) * v + (b & 0xff00ff) * w) >> 8) & 0xff00ff;
    const uint32_t ga = ((((a >> 8) & 0xff00ff) * v + ((b >> 8) & 0xff00ff) * w) >> 8) & 0xff00ff;
    return rb | ga << 8;
}

// Four pixels at a time, each channel in a 16-bit lane: the same sums as mix(),
// which the compiler turns into the processor's vector instructions.
using Pixels4 = uint32_t __attribute__((vector_size(16)));
using Lanes8 = uint16_t __attribute__((vector_size(16)));

inline Pixels4 load4(const uint32_t* p) {
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// w is each pixel's weight in both its lanes.
inline Pixels4 mix4(Pixels4 a, Pixels4 b, Lanes8 w) {
    const Pixels4 m = {0xff00ff, 0xff00ff, 0xff00ff, 0xff00ff};
    const Lanes8 v = 256 - w;
    const Lanes8 rb = (reinterpret_cast<Lanes8>(a & m) * v + reinterpret_cast<Lanes8>(b & m) * w) >> 8;
    const Lanes8 ga = (reinterpret_cast<Lanes8>((a >> 8) & m) * v + reinterpret_cast<Lanes8>((b >> 8) & m) * w) >> 8;
    return reinterpret_cast<Pixels4>(rb) | reinterpret_cast<Pixels4>(ga) << 8;
}

inline Lanes8 bothLanes(Pixels4 weights) {
    return reinterpret_cast<Lanes8>(weights | weights << 16);
}

inline void store4(uint32_t* to, Pixels4 v) {
    std::memcpy(to, &v, sizeof v);
}

inline Pixels4 pack4(const PixelPacking& k, Pixels4 p) {
    return (p & 0xff) << k.red | ((p >> 8) & 0xff) << k.green | ((p >> 16) & 0xff) << k.blue | k.alpha;
}

// A row of n stage pixels as the surface's pixels.
void packRow(const PixelPacking& packing, uint32_t* to, const uint32_t* from, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) store4(to + i, pack4(packing, load4(from + i)));
    for (; i < n; ++i) to[i] = packing(from[i]);
}

}  // namespace

SDL_Rect StageScaler::drawWhole(SDL_Surface* surface, const Bitmap& stage, const ClipRect& part) {
    const int k = m_fit.times;
    const int n = part.x1 - part.x0;
    const int x = m_fit.x + part.x0 * k;
    const size_t bytes = size_t(n) * size_t(k) * surface->format->BytesPerPixel;
    for (int sy = part.y0; sy < part.y1; ++sy) {
        const uint32_t* from = reinterpret_cast<const uint32_t*>(stage.row(sy)) + part.x0;
        const int y = m_fit.y + sy * k;
        uint32_t* to = rowAt(surface, x, y);
        // The common multiples get loops of their own, four pixels at a time.
        if (k == 1) {
            packRow(m_packing, to, from, n);
        } else if (k == 2) {
            int i = 0;
            for (; i + 4 <= n; i += 4) {
                const Pixels4 p = pack4(m_packing, load4(from + i));
                store4(to + 2 * i, __builtin_shuffle(p, Pixels4{0, 0, 1, 1}));
                store4(to + 2 * i + 4, __builtin_shuffle(p, Pixels4{2, 2, 3, 3}));
            }
            for (; i < n; ++i) to[2 * i] = to[2 * i + 1] = m_packing(from[i]);
        } else {
            for (int i = 0; i < n; ++i) std::fill_n(to + size_t(i) * k, k, m_packing(from[i]));
        }
        finish(surface, x, y, n * k);
        // The block's other rows are the same as its first.
        uint8_t* made = static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch) +
                        size_t(x) * surface->format->BytesPerPixel;
        for (int j = 1; j < k; ++j) std::memcpy(made + size_t(j) * size_t(surface->pitch), made, bytes);
    }
    return {x, m_fit.y + part.y0 * k, n * k, (part.y1 - part.y0) * k};
}

SDL_Rect StageScaler::drawFiltered(SDL_Surface* surface, const Bitmap& stage, const ClipRect& part) {
    const auto [x0, x1] = m_columns.reading(part.x0, part.x1, stage.width());
    const auto [y0, y1] = m_rows.reading(part.y0, part.y1, stage.height());
    const int n = x1 - x0, down = stage.height() > 1 ? 1 : 0, across = stage.width() > 1 ? 1 : 0;
    // The filter is done across first, once for each stage row the part reads, and
    // then down; two rows filtered across are kept, as neighbouring window rows
    // mostly read the same two stage rows.
    int held[2] = {-1, -1};
    for (std::vector<uint32_t>& row : m_across) row.resize(size_t(std::max(n, 0)));
    m_down.resize(size_t(std::max(n, 0)));
    auto filteredAcross = [&](int sy, int keep) -> const uint32_t* {
        for (int k = 0; k < 2; ++k)
            if (held[k] == sy) return m_across[k].data();
        const int k = held[0] == keep ? 1 : 0;
        const uint32_t* from = reinterpret_cast<const uint32_t*>(stage.row(sy));
        uint32_t* to = m_across[k].data();
        const int* first = m_columns.first.data() + x0;
        const uint32_t* weight = m_columns.weight.data() + x0;
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            const Pixels4 a = {from[first[i]], from[first[i + 1]], from[first[i + 2]], from[first[i + 3]]};
            const Pixels4 b = {from[first[i] + across], from[first[i + 1] + across], from[first[i + 2] + across],
                               from[first[i + 3] + across]};
            store4(to + i, mix4(a, b, bothLanes(load4(weight + i))));
        }
        for (; i < n; ++i) to[i] = mix(from[first[i]], from[first[i] + across], weight[i]);
        held[k] = sy;
        return to;
    };
    for (int dy = y0; dy < y1; ++dy) {
        const int sy = m_rows.first[size_t(dy)];
        const uint32_t wy = m_rows.weight[size_t(dy)];
        const uint32_t* top = filteredAcross(sy, sy + down);
        const uint32_t* bottom = wy > 0 ? filteredAcross(sy + down, sy) : top;
        const int y = m_fit.y + dy;
        uint32_t* to = rowAt(surface, m_fit.x + x0, y);
        uint32_t* mixed = m_down.data();
        const Lanes8 w4 = bothLanes(Pixels4{wy, wy, wy, wy});
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            store4(mixed + i, mix4(load4(top + i), load4(bottom + i), w4));
        }
        for (; i < n; ++i) mixed[i] = mix(top[i], bottom[i], wy);
        packRow(m_packing, to, mixed, n);
        finish(surface, m_fit.x + x0, y, n);
    }
    return {m_fit.x + x0, m_fit.y + y0, n, y1 - y0};
}

std::vector<SDL_Rect> StageScaler::draw(SDL_Surface* surface, const Bitmap& stage, const std::vector<ClipRect>& changed,
                                        bool everything) {
    std::vector<SDL_Rect> shown;
    if (!surface || stage.empty() || surface->w <= 0 || surface->h <= 0) return shown;
    const StageFit fit = StageFit::of(surface->w, surface->h, stage.width(), stage.height());
    // A window of another size holds none of what was drawn before, whether or not
    // its resize has been heard of yet: it is drawn whole.
    everything = everything || !m_drawn || !(fit == m_fit);
    prepare(surface, fit);
    m_drawn = !(SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0);
    if (!m_drawn) return shown;
    std::vector<ClipRect> parts;
    if (everything) {
        // The bars beside the stage are black, and the whole surface is shown anew.
        const uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
        const SDL_Rect bars[] = {{0, 0, surface->w, fit.y},
                                 {0, fit.y + fit.h, surface->w, surface->h - fit.y - fit.h},
                                 {0, fit.y, fit.x, fit.h},
                                 {fit.x + fit.w, fit.y, surface->w - fit.x - fit.w, fit.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
        parts.push_back({0, 0, stage.width(), stage.height()});
    } else {
        parts = changed;
    }
    for (ClipRect part : parts) {
        part.x0 = std::max(part.x0, 0);
        part.y0 = std::max(part.y0, 0);
        part.x1 = std::min(part.x1, stage.width());
        part.y1 = std::min(part.y1, stage.height());
        if (part.x0 >= part.x1 || part.y0 >= part.y1) continue;
        const SDL_Rect made = fit.times > 0 ? drawWhole(surface, stage, part) : drawFiltered(surface, stage, part);
        if (made.w > 0 && made.h > 0) shown.push_back(made);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (everything) shown.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
    return shown;
}

}  // namespace rt::sdl
