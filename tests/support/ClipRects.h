#pragma once
// Sums and cover tests over the rectangles a frame drew again.
#include <vector>

#include "runtime/gfx/Raster.h"

namespace hctest {

inline long long areaOf(const std::vector<rt::ClipRect>& rects) {
    long long sum = 0;
    for (const rt::ClipRect& r : rects) sum += (long long)(r.x1 - r.x0) * (r.y1 - r.y0);
    return sum;
}

// Every pixel of `area` lies in one of `rects`.
inline bool covers(const std::vector<rt::ClipRect>& rects, const rt::ClipRect& area) {
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) {
            bool in = false;
            for (const rt::ClipRect& r : rects) in = in || (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1);
            if (!in) return false;
        }
    return true;
}

}  // namespace hctest
