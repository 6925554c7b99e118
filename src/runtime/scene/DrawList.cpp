#include "runtime/scene/DrawList.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// A double bound turned into a pixel index the rectangles can hold.
int toPixel(double v) { return int(std::clamp(v, -1e8, 1e8)); }

bool wholeNumber(double v) { return std::fabs(v) < 1e8 && v == std::floor(v); }

// The placed rectangle [0,w) x [0,h) under m: all four corners' box.
void placedBox(double w, double h, const Matrix& m, double& x0, double& y0, double& x1, double& y1) {
    const Point c[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({0, h}), m.apply({w, h})};
    x0 = x1 = c[0].x;
    y0 = y1 = c[0].y;
    for (const Point& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
}

// Whether m only moves by whole pixels: a picture under it is copied, not resampled.
bool wholePixelMove(const Matrix& m) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && wholeNumber(m.tx) && wholeNumber(m.ty);
}

// The target pixels a picture's rectangle [0,w) x [0,h) placed under m can touch:
// resampled, it reads a pixel around its placed box.
ClipRect blitBox(double w, double h, const Matrix& m) {
    double x0, y0, x1, y1;
    placedBox(w, h, m, x0, y0, x1, y1);
    if (wholePixelMove(m)) return ClipRect{toPixel(x0), toPixel(y0), toPixel(x1), toPixel(y1)};
    return ClipRect{toPixel(std::floor(x0) - 1), toPixel(std::floor(y0) - 1), toPixel(std::ceil(x1) + 1),
                    toPixel(std::ceil(y1) + 1)};
}

bool axisAligned(const Matrix& m) { return m.b == 0 && m.c == 0 && m.a != 0 && m.d != 0; }

// The pixels an axis-aligned placed box covers whole. Off the pixel grid, a hair
// less, so a rounding error in the drawing never leaves a covered pixel part-drawn.
ClipRect coveredWhole(double x0, double y0, double x1, double y1) {
    const bool onGrid = wholeNumber(x0) && wholeNumber(y0) && wholeNumber(x1) && wholeNumber(y1);
    const double e = onGrid ? 0 : 1e-6;
    ClipRect r{toPixel(std::ceil(x0 + e)), toPixel(std::ceil(y0 + e)), toPixel(std::floor(x1 - e)),
               toPixel(std::floor(y1 - e))};
    if (isEmpty(r)) return ClipRect{0, 0, 0, 0};
    return r;
}

long long areaOf(const ClipRect& r) { return isEmpty(r) ? 0 : (long long)(r.x1 - r.x0) * (r.y1 - r.y0); }

ClipRect unite(const ClipRect& a, const ClipRect& b) {
    return ClipRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Opaque rectangles remembered while walking down the list; the largest few do nearly all the hiding.
constexpr size_t kCovers = 8;
// Beyond this many changed rectangles one box around them all is cheaper to handle.
constexpr size_t kManyChanges = 48;
constexpr size_t kMostAreas = 6;

}  // namespace

bool isEmpty(const ClipRect& r) { return r.x0 >= r.x1 || r.y0 >= r.y1; }

ClipRect intersect(const ClipRect& a, const ClipRect& b) {
    return ClipRect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

DrawOp DrawOp::fill(double w, double h, const Matrix& m, Color c, double alpha) {
    DrawOp op;
    op.kind = Fill;
    op.m = m;
    op.alpha = alpha;
    op.w = w;
    op.h = h;
    op.color = c;
    double x0, y0, x1, y1;
    placedBox(w, h, m, x0, y0, x1, y1);
    op.bounds = ClipRect{toPixel(std::floor(x0)), toPixel(std::floor(y0)), toPixel(std::ceil(x1)), toPixel(std::ceil(y1))};
    if (c.a == 255 && alpha >= 1 && axisAligned(m)) op.opaque = coveredWhole(x0, y0, x1, y1);
    return op;
}

DrawOp DrawOp::blit(const Bitmap& picture, const Matrix& m, double alpha) {
    DrawOp op;
    op.kind = Blit;
    op.m = m;
    op.alpha = alpha;
    op.picture = &picture;
    op.pictureId = picture.contentId();
    op.bounds = blitBox(picture.width(), picture.height(), m);
    const bool translation = wholePixelMove(m);
    const AlphaSpans& spans = picture.alphaSpans();
    if (alpha >= 1 && axisAligned(m) && spans.opaqueX0 < spans.opaqueX1) {
        // Resampling blends each pixel with its neighbours: inside the picture's edge
        // that is still opaque, inside an opaque part of it only a pixel in from its border.
        const int in = translation || spans.allOpaque ? 0 : 1;
        const double ix0 = spans.opaqueX0 + in, iy0 = spans.opaqueY0 + in, ix1 = spans.opaqueX1 - in,
                     iy1 = spans.opaqueY1 - in;
        if (ix0 < ix1 && iy0 < iy1) {
            double bx0, by0, bx1, by1;
            placedBox(ix1 - ix0, iy1 - iy0, m * Matrix::translate(ix0, iy0), bx0, by0, bx1, by1);
            op.opaque = coveredWhole(bx0, by0, bx1, by1);
        }
    }
    return op;
}

bool DrawOp::sameAs(const DrawOp& o) const {
    if (kind != o.kind || alpha != o.alpha || !(m == o.m)) return false;
    if (kind == Fill) return w == o.w && h == o.h && color == o.color;
    return pictureId == o.pictureId;
}

namespace {

// What of `piece` lies outside `cover`: up to four strips, added to out.
void subtract(const ClipRect& piece, const ClipRect& cover, std::vector<ClipRect>& out) {
    const ClipRect c = intersect(piece, cover);
    if (isEmpty(c)) {
        out.push_back(piece);
        return;
    }
    if (c.y0 > piece.y0) out.push_back({piece.x0, piece.y0, piece.x1, c.y0});
    if (c.y1 < piece.y1) out.push_back({piece.x0, c.y1, piece.x1, piece.y1});
    if (c.x0 > piece.x0) out.push_back({piece.x0, c.y0, c.x0, c.y1});
    if (c.x1 < piece.x1) out.push_back({c.x1, c.y0, piece.x1, c.y1});
}

// A few pieces at most per operation: past that, drawing a little hidden area is cheaper.
constexpr size_t kMostPieces = 4;

}  // namespace

void drawList(const DrawList& list, Bitmap& target, const ClipRect* clip) {
    ClipRect area{0, 0, target.width(), target.height()};
    if (clip) area = intersect(area, *clip);
    if (isEmpty(area)) return;
    // From the top down: each operation is drawn only in the pieces of it that no
    // opaque operation above covers; one wholly covered is left out.
    struct Span {
        uint32_t first = 0, count = 0;
    };
    std::vector<Span> spans(list.size());
    std::vector<ClipRect> pieces;  // every operation's, the topmost's first
    pieces.reserve(list.size() + 8);
    ClipRect covers[kCovers];
    size_t coverCount = 0;
    std::vector<ClipRect> mine, next;
    // With one operation opaque over the whole area, every pixel whose value counts
    // is blended onto opaque pixels: below the topmost operation opaque at a pixel,
    // what is drawn there is overwritten anyway.
    Under under = Under::Unknown;
    for (size_t i = list.size(); i-- > 0;) {
        const DrawOp& op = list[i];
        const ClipRect touched = intersect(op.bounds, area);
        if (isEmpty(touched)) continue;
        if (areaOf(intersect(op.opaque, area)) == areaOf(area)) under = Under::Opaque;
        mine.assign(1, touched);
        for (size_t c = 0; c < coverCount && !mine.empty(); ++c) {
            next.clear();
            for (const ClipRect& p : mine) subtract(p, covers[c], next);
            if (next.size() > kMostPieces) continue;  // this cover cuts too finely; skip it
            mine.swap(next);
        }
        if (mine.empty()) continue;
        spans[i] = Span{uint32_t(pieces.size()), uint32_t(mine.size())};
        pieces.insert(pieces.end(), mine.begin(), mine.end());
        const ClipRect opaque = intersect(op.opaque, area);
        if (areaOf(opaque) == 0) continue;
        if (coverCount < kCovers) {
            covers[coverCount++] = opaque;
        } else {
            auto smallest = std::min_element(covers, covers + kCovers,
                                             [](const ClipRect& a, const ClipRect& b) { return areaOf(a) < areaOf(b); });
            if (areaOf(*smallest) < areaOf(opaque)) *smallest = opaque;
        }
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const DrawOp& op = list[i];
        for (uint32_t k = spans[i].first; k < spans[i].first + spans[i].count; ++k) {
            const ClipRect& piece = pieces[k];
            if (op.kind == DrawOp::Fill) fillRect(target, op.w, op.h, op.m, op.color, op.alpha, &piece, under);
            else drawBitmap(target, *op.picture, op.m, op.alpha, &piece, under);
        }
    }
}

namespace {

// The same picture drawn in the same place and as opaque in both frames, its content
// rewritten in part between them: adds the target pixels of the parts rewritten.
// False, adding nothing, where the two differ otherwise or the picture's history
// does not account for the change.
bool addRewritten(const DrawOp& before, const DrawOp& after, const ClipRect& area, std::vector<ClipRect>& areas,
                  std::vector<ClipRect>& out) {
    if (before.kind != DrawOp::Blit || after.kind != DrawOp::Blit || !after.history || before.alpha != after.alpha ||
        !(before.m == after.m))
        return false;
    areas.clear();
    if (!after.history->changedBetween(before.pictureId, after.pictureId, areas)) return false;
    for (const ClipRect& a : areas) {
        const ClipRect placed = blitBox(a.x1 - a.x0, a.y1 - a.y0, after.m * Matrix::translate(a.x0, a.y0));
        const ClipRect r = intersect(intersect(placed, after.bounds), area);
        if (!isEmpty(r)) out.push_back(r);
    }
    return true;
}

}  // namespace

std::vector<ClipRect> changedAreas(const DrawList& before, const DrawList& after, const ClipRect& area) {
    // What both frames begin and end with draws the same; only the middle may differ.
    size_t first = 0;
    while (first < before.size() && first < after.size() && before[first].sameAs(after[first])) ++first;
    size_t endB = before.size(), endA = after.size();
    while (endB > first && endA > first && before[endB - 1].sameAs(after[endA - 1])) {
        --endB;
        --endA;
    }
    std::vector<ClipRect> rects;
    auto add = [&](const DrawOp& op) {
        const ClipRect r = intersect(op.bounds, area);
        if (!isEmpty(r)) rects.push_back(r);
    };
    std::vector<ClipRect> rewritten;
    if (endB - first == endA - first) {
        // Operation for operation: a pixel that none of the differing ones touches
        // sees the same operations in the same order in both frames.
        for (size_t i = first; i < endB; ++i) {
            if (before[i].sameAs(after[i])) continue;
            if (addRewritten(before[i], after[i], area, rewritten, rects)) continue;
            add(before[i]);
            add(after[i]);
        }
    } else {
        for (size_t i = first; i < endB; ++i) add(before[i]);
        for (size_t i = first; i < endA; ++i) add(after[i]);
    }
    if (rects.size() > kManyChanges) {
        ClipRect all = rects.front();
        for (const ClipRect& r : rects) all = unite(all, r);
        return {all};
    }
    // Merge pairs whose joint box costs little more than the two apart, and keep a few at most.
    for (bool merged = true; merged && rects.size() > 1;) {
        merged = false;
        size_t bestI = 0, bestJ = 0;
        long long bestWaste = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const long long waste =
                    areaOf(unite(rects[i], rects[j])) - areaOf(rects[i]) - areaOf(rects[j]) + areaOf(intersect(rects[i], rects[j]));
                if (bestWaste < 0 || waste < bestWaste) {
                    bestWaste = waste;
                    bestI = i;
                    bestJ = j;
                }
            }
        const long long joint = areaOf(unite(rects[bestI], rects[bestJ]));
        if (rects.size() > kMostAreas || bestWaste * 4 <= joint) {
            rects[bestI] = unite(rects[bestI], rects[bestJ]);
            rects.erase(rects.begin() + long(bestJ));
            merged = true;
        }
    }
    return rects;
}

}  // namespace rt
