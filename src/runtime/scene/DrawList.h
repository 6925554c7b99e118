#pragma once
// One frame's drawing as a flat list, bottom first: fills and picture blits, each
// with the target pixels it may touch and those it covers wholly opaque. The list
// is what is drawn, what is compared with the last frame's to find what changed,
// and what the benchmarks replay through other renderers.
#include <cstdint>
#include <vector>

#include "runtime/gfx/Bitmap.h"
#include "runtime/gfx/Matrix.h"
#include "runtime/gfx/Raster.h"
#include "runtime/scene/PictureHistory.h"

namespace rt {

struct DrawOp {
    enum Kind : uint8_t { Fill, Blit };
    Kind kind = Fill;
    Matrix m;
    double alpha = 1;
    double w = 0, h = 0;          // a fill's rectangle at local (0,0)
    Color color;                  // a fill's colour
    const Bitmap* picture = nullptr;  // a blit's picture, alive while the frame is drawn
    uint64_t pictureId = 0;       // the picture's content, for comparing frames
    // For a picture rewritten in place: which parts of it changed since an earlier
    // content. Read only while the frame is drawn, as `picture` is.
    const PictureHistory* history = nullptr;
    ClipRect bounds{0, 0, 0, 0};  // every target pixel it may write lies inside
    ClipRect opaque{0, 0, 0, 0};  // every pixel inside is written wholly opaque (may be empty)

    static DrawOp fill(double w, double h, const Matrix& m, Color c, double alpha);
    static DrawOp blit(const Bitmap& picture, const Matrix& m, double alpha);
    // Same look: the same pixels land on the same places.
    bool sameAs(const DrawOp& o) const;
};

using DrawList = std::vector<DrawOp>;

bool isEmpty(const ClipRect& r);
ClipRect intersect(const ClipRect& a, const ClipRect& b);

// Draws the list into target within clip (the whole target without one), leaving
// out what a later opaque operation hides anyway. Inside the clip the pixels are
// the very same as drawing everything unclipped.
void drawList(const DrawList& list, Bitmap& target, const ClipRect* clip = nullptr);

// The rectangles whose pixels may differ between a frame drawn from `before` and one
// drawn from `after`, a few, merged where they overlap much; empty when the two look
// the same. `area` is the target's. A picture drawn in the same place in both whose
// history accounts for its change costs only the parts of it that changed.
std::vector<ClipRect> changedAreas(const DrawList& before, const DrawList& after, const ClipRect& area);

}  // namespace rt
