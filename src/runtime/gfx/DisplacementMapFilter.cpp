#include "runtime/gfx/DisplacementMapFilter.h"

#include <algorithm>
#include <cmath>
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
    if (!map || map->empty() || src.empty()) return;

    const int w = src.width(), h = src.height();
    const long long ox = mapOrigin(mapPoint.x), oy = mapOrigin(mapPoint.y);
    const int x0 = int(std::max(0LL, ox)), x1 = int(std::min<long long>(w, ox + map->width()));
    const int y0 = int(std::max(0LL, oy)), y1 = int(std::min<long long>(h, oy + map->height()));
    if (x0 >= x1 || y0 >= y1) return;

    int dxOf[256], dyOf[256];
    offsetTable(scaleX, dxOf);
    offsetTable(scaleY, dyOf);
    const int cx = channelIndex(componentX), cy = channelIndex(componentY);
    const uint8_t sub[4] = {substitute.r, substitute.g, substitute.b, substitute.a};

    for (int y = y0; y < y1; ++y) {
        const uint8_t* m = map->row(int(y - oy)) + size_t(x0 - ox) * 4;
        uint8_t* d = out.row(y) + size_t(x0) * 4;
        for (int x = x0; x < x1; ++x, m += 4, d += 4) {
            const long long sx = (long long)x + dxOf[m[cx]], sy = (long long)y + dyOf[m[cy]];
            if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                std::memcpy(d, src.row(int(sy)) + size_t(sx) * 4, 4);
            else
                std::memcpy(d, sub, 4);  // DisplacementMode::Color
        }
    }
}

}  // namespace rt
