/*
 * Fills a solid rectangle under an affine matrix, weighting each pixel's alpha by how much of it
 * the shape covers. fillRect turns away input that can draw nothing, folds the colour's alpha and
 * the opacity into one peak alpha, and limits the work to the clip. A matrix with b and c both
 * zero goes to a path that computes cover per column and row and fills whole runs at once; any
 * other matrix goes to a path that maps each pixel centre back into the rectangle.
 */
#include <cmath>
#include <vector>

#include "runtime/gfx/Blend.h"
#include "runtime/gfx/Raster.h"

namespace rt {
using namespace gfxdetail;

namespace {

// Share of the pixel [p, p+1) covered by the span [lo, hi).
double spanCover(double lo, double hi, int p) {
    // For the span 2.25 to 5.5, pixel 2 gets 0.75, pixels 3 and 4 get 1, and pixel 5 gets 0.5. A
    // pixel outside the span gives a negative length, which the clamp turns into 0.
    return std::clamp(std::min(hi, p + 1.0) - std::max(lo, double(p)), 0.0, 1.0);
}

void fillAxisAligned(Bitmap& dst, double left, double right, double top, double bottom, Color c, double peakA,
                     const ClipRect& r, Under under) {
    int x0 = clampToInt(std::floor(left), r.x0, r.x1), x1 = clampToInt(std::ceil(right), r.x0, r.x1);
    int y0 = clampToInt(std::floor(top), r.y0, r.y1), y1 = clampToInt(std::ceil(bottom), r.y0, r.y1);
    if (x0 >= x1 || y0 >= y1) return;
    std::vector<double> cols(size_t(x1 - x0));
    // Both start at x1, so when no column is covered whole the first edge call paints the entire
    // row, the second is empty and n is 0.
    int inner0 = x1, inner1 = x1;  // the columns covered whole, always one run
    for (int x = x0; x < x1; ++x) {
        const double cover = spanCover(left, right, x);
        cols[size_t(x - x0)] = cover;
        if (cover >= 1.0) {
            if (inner0 == x1) inner0 = x;
            inner1 = x + 1;
        }
    }
    const uint8_t px[4] = {c.r, c.g, c.b, 255};
    for (int y = y0; y < y1; ++y) {
        // Row and column cover multiply, so a corner pixel half covered each way gets a quarter of
        // peakA.
        const double rowA = peakA * spanCover(top, bottom, y);
        uint8_t* drow = dst.row(y);
        auto edge = [&](int from, int to) {
            for (int x = from; x < to; ++x)
                blendOver(drow + size_t(x) * 4, c.r, c.g, c.b, int(std::lround(rowA * cols[size_t(x - x0)])));
        };
        edge(x0, inner0);
        edge(inner1, x1);
        // Cover is 1 throughout the inner run, so one rounded alpha serves it and equals what edge
        // would compute for each pixel.
        const int sa = int(std::lround(rowA)), n = inner1 - inner0;
        uint8_t* d = drow + size_t(inner0) * 4;
        if (n <= 0 || sa <= 0) continue;
        if (sa >= 255)
            fillRowColor(d, n, px);
        else if (under == Under::Opaque || rowOpaque(d, n))
            blendColorOntoOpaque(d, n, px, sa);
        else
            edge(inner0, inner1);
    }
}

void fillTransformed(Bitmap& dst, double w, double h, const Matrix& m, Color c, double peakA, const ClipRect& r) {
    const Matrix inv = m.inverted();
    // How far local x and y move per target pixel. Dividing by them turns local distances into
    // pixel distances: at scale 2, gu is 0.5, so one local unit from an edge counts as 2 pixels.
    // They cannot be zero, as fillRect has refused singular matrices.
    const double gu = std::hypot(inv.a, inv.c), gv = std::hypot(inv.b, inv.d);
    const Point corners[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({0, h}), m.apply({w, h})};
    double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int x0 = clampToInt(std::floor(minX), r.x0, r.x1), x1 = clampToInt(std::ceil(maxX), r.x0, r.x1);
    int y0 = clampToInt(std::floor(minY), r.y0, r.y1), y1 = clampToInt(std::ceil(maxY), r.y0, r.y1);
    for (int y = y0; y < y1; ++y) {
        uint8_t* drow = dst.row(y);
        for (int x = x0; x < x1; ++x) {
            const Point lp = inv.apply({x + 0.5, y + 0.5});
            const double cover = edgeCover(lp.x / gu, (w - lp.x) / gu) * edgeCover(lp.y / gv, (h - lp.y) / gv);
            if (cover <= 0) continue;
            blendOver(drow + size_t(x) * 4, c.r, c.g, c.b, int(std::lround(peakA * cover)));
        }
    }
}

}  // namespace

void fillRect(Bitmap& dst, double w, double h, const Matrix& m, Color c, double alpha, const ClipRect* clip,
              Under under) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h) || dst.empty()) return;
    if (!(alpha > 0) || c.a == 0 || !m.invertible()) return;
    const double peakA = c.a * std::min(alpha, 1.0);
    const ClipRect r = effectiveClip(dst, clip);
    if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
    if (m.b == 0 && m.c == 0) {
        // A negative a or d mirrors the rectangle, so the two ends are sorted before the call.
        const double xa = m.tx, xb = m.tx + m.a * w, ya = m.ty, yb = m.ty + m.d * h;
        fillAxisAligned(dst, std::min(xa, xb), std::max(xa, xb), std::min(ya, yb), std::max(ya, yb), c, peakA, r,
                        under);
        return;
    }
    fillTransformed(dst, w, h, m, c, peakA, r);
}

}  // namespace rt
