#include "runtime/gfx/DisplacementMapFilter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace rt {

namespace {

// Offsets for every channel value, worked out once per apply: floor((v - 128) * scale / 256).
// Clamped so an absurd scale cannot overflow the int (it then simply lands outside).
void offsetTable(double scale, int (&table)[256]) {
    for (int v = 0; v < 256; ++v) {
        double off = std::floor((v - 128) * scale / 256.0);
        if (!(off == off)) off = 0;  // NaN scale: no displacement
        table[v] = int(std::clamp(off, -1e7, 1e7));
    }
}

int channelIndex(Channel c) { return std::clamp(static_cast<int>(c), 0, 3); }

int mapOrigin(double v) { return int(std::clamp(std::floor(v), -1e9, 1e9)); }

}  // namespace

void DisplacementMapFilter::apply(const Bitmap& src, Bitmap& out) const {
    if (&out == &src) {
        // Displaced pixels are read from the unchanged source, never from the result.
        const Bitmap copy = src;
        apply(copy, out);
        return;
    }
    out = src;  // reuses out's storage when the size is the same
    int x0, y0, x1, y1;
    displace(src, out, x0, y0, x1, y1);
}

void DisplacementMapFilter::displace(const Bitmap& src, Bitmap& out, int& x0, int& y0, int& x1, int& y1) const {
    x0 = y0 = x1 = y1 = 0;
    if (!map || map->empty() || src.empty()) return;

    const int w = src.width(), h = src.height();
    const long long ox = mapOrigin(mapPoint.x), oy = mapOrigin(mapPoint.y);
    x0 = int(std::max(0LL, ox));
    x1 = int(std::min<long long>(w, ox + map->width()));
    y0 = int(std::max(0LL, oy));
    y1 = int(std::min<long long>(h, oy + map->height()));
    if (x0 >= x1 || y0 >= y1) {
        x0 = y0 = x1 = y1 = 0;
        return;
    }

    int dxOf[256], dyOf[256];
    offsetTable(scaleX, dxOf);
    offsetTable(scaleY, dyOf);
    const int cx = channelIndex(componentX), cy = channelIndex(componentY);
    const uint8_t sub[4] = {substitute.r, substitute.g, substitute.b, substitute.a};

    // Where every offset the tables hold lands inside the source, no pixel needs its
    // own test: the lens in the middle of the picture, nearly always.
    const auto [dxMin, dxMax] = std::minmax_element(dxOf, dxOf + 256);
    const auto [dyMin, dyMax] = std::minmax_element(dyOf, dyOf + 256);
    if (x0 + *dxMin >= 0 && x1 - 1 + *dxMax < w && y0 + *dyMin >= 0 && y1 - 1 + *dyMax < h) {
        const ptrdiff_t stride = src.stride();
        ptrdiff_t dxBytes[256], dyBytes[256];
        for (int v = 0; v < 256; ++v) {
            dxBytes[v] = ptrdiff_t(dxOf[v]) * 4;
            dyBytes[v] = ptrdiff_t(dyOf[v]) * stride;
        }
        for (int y = y0; y < y1; ++y) {
            const uint8_t* m = map->row(int(y - oy)) + size_t(x0 - ox) * 4;
            uint8_t* d = out.rowPart(y, x0, x1) + size_t(x0) * 4;
            const uint8_t* from = src.row(y) + size_t(x0) * 4;
            for (int x = x0; x < x1; ++x, m += 4, d += 4, from += 4)
                std::memcpy(d, from + dxBytes[m[cx]] + dyBytes[m[cy]], 4);
        }
        return;
    }

    for (int y = y0; y < y1; ++y) {
        const uint8_t* m = map->row(int(y - oy)) + size_t(x0 - ox) * 4;
        uint8_t* d = out.rowPart(y, x0, x1) + size_t(x0) * 4;
        for (int x = x0; x < x1; ++x, m += 4, d += 4) {
            const long long sx = (long long)x + dxOf[m[cx]], sy = (long long)y + dyOf[m[cy]];
            if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                std::memcpy(d, src.row(int(sy)) + size_t(sx) * 4, 4);
            else
                std::memcpy(d, sub, 4);  // DisplacementMode::Color
        }
    }
}

DisplacementMapFilter::Rewritten DisplacementMapFilter::applyKept(const Bitmap& src, Bitmap& out, Kept& kept) const {
    const uint64_t mapId = map ? map->contentId() : 0;
    const long long mx = mapOrigin(mapPoint.x), my = mapOrigin(mapPoint.y);
    const bool sameSource = &out != &src && kept.outId != 0 && kept.sourceId == src.contentId() &&
                            kept.outId == out.contentId() && out.width() == src.width() && out.height() == src.height();
    if (sameSource && kept.mapId == mapId && kept.mapX == mx && kept.mapY == my && kept.componentX == componentX &&
        kept.componentY == componentY && kept.scaleX == scaleX && kept.scaleY == scaleY && kept.substitute == substitute)
        return {};  // the very same result: untouched, so it still reads as unchanged
    Rewritten wrote;
    if (!sameSource) {
        wrote.kind = Rewritten::Whole;
        apply(src, out);
        kept = Kept{};
        if (map && !map->empty()) {
            // Where apply displaced, worked out as displace does.
            const long long ox = mx, oy = my;
            kept.x0 = int(std::clamp<long long>(ox, 0, src.width()));
            kept.x1 = int(std::clamp<long long>(ox + map->width(), 0, src.width()));
            kept.y0 = int(std::clamp<long long>(oy, 0, src.height()));
            kept.y1 = int(std::clamp<long long>(oy + map->height(), 0, src.height()));
        }
    } else {
        // Only the last map area goes back to the source's pixels.
        wrote.kind = Rewritten::Areas;
        wrote.before = ClipRect{kept.x0, kept.y0, kept.x1, kept.y1};
        for (int y = kept.y0; y < kept.y1; ++y)
            std::memcpy(out.rowPart(y, kept.x0, kept.x1) + size_t(kept.x0) * 4, src.row(y) + size_t(kept.x0) * 4,
                        size_t(kept.x1 - kept.x0) * 4);
        displace(src, out, kept.x0, kept.y0, kept.x1, kept.y1);
        wrote.now = ClipRect{kept.x0, kept.y0, kept.x1, kept.y1};
    }
    kept.sourceId = src.contentId();
    kept.mapId = mapId;
    kept.outId = out.contentId();
    kept.mapX = mx;
    kept.mapY = my;
    kept.componentX = componentX;
    kept.componentY = componentY;
    kept.scaleX = scaleX;
    kept.scaleY = scaleY;
    kept.substitute = substitute;
    return wrote;
}

}  // namespace rt
