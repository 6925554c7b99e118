#pragma once
// Software drawing into a straight-alpha bitmap: source-over compositing of
// bitmaps and filled rectangles under any affine matrix, optionally clipped.
#include <cstdint>

#include "runtime/gfx/Bitmap.h"
#include "runtime/gfx/Matrix.h"

namespace rt {

// A clip in the target's pixels, half-open: x0 <= x < x1, y0 <= y < y1.
struct ClipRect {
    int x0, y0, x1, y1;
};

// What the caller knows of the target where it draws. Opaque promises that every
// pixel the drawing may touch is opaque, or else is drawn over opaquely later (its
// value then does not matter): blending need not look at the target's alpha.
enum class Under : uint8_t { Unknown, Opaque };

// Draws src placed by m (source pixel (0,0)'s top-left corner lands at m.apply({0,0})).
// alpha multiplies the source alpha; alpha >= 1 uses the source as it is, <= 0 draws
// nothing. A whole-pixel translation takes a row-copying fast path; every other
// matrix samples bilinearly inside the placed sprite, whose outline is antialiased by
// coverage. A singular matrix draws nothing.
void drawBitmap(Bitmap& dst, const Bitmap& src, const Matrix& m, double alpha,
                const ClipRect* clip = nullptr, Under under = Under::Unknown);
// The same drawing without the fast path, always resampling; the fast path must give
// the very same pixels, and this is how that is checked.
void drawBitmapSampled(Bitmap& dst, const Bitmap& src, const Matrix& m, double alpha,
                       const ClipRect* clip = nullptr);

// A filled w x h rectangle at local (0,0) placed by m, its edges antialiased by area.
void fillRect(Bitmap& dst, double w, double h, const Matrix& m, Color c, double alpha,
              const ClipRect* clip = nullptr, Under under = Under::Unknown);

}  // namespace rt
