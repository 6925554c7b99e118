#pragma once
// Moves each pixel of a bitmap by an offset read from the colour of a map bitmap
// laid over it, as a lens distorts what lies under it. 128 in a channel moves nothing.
#include <memory>

#include "runtime/events/Event.h"
#include "runtime/gfx/Bitmap.h"

namespace rt {

enum class Channel { Red, Green, Blue, Alpha };
enum class DisplacementMode { Color /* others may follow */ };

struct DisplacementMapFilter {
    std::shared_ptr<const Bitmap> map;
    Point mapPoint;  // the map's top-left in the source's pixels; a fraction is rounded down
    Channel componentX = Channel::Red, componentY = Channel::Green;
    double scaleX = 50, scaleY = 50;
    DisplacementMode mode = DisplacementMode::Color;
    Color substitute{0, 0, 0, 255};  // painted, as it is, where a pixel comes from outside the source

    // out becomes src with the map applied: a pixel (x, y) under map pixel (mx, my) takes
    // src(x + floor((cx - 128) * scaleX / 256), y + floor((cy - 128) * scaleY / 256)), with cx
    // and cy that map pixel's componentX and componentY (straight values, alpha ignored).
    // Pixels outside the map keep src. out may be src itself.
    void apply(const Bitmap& src, Bitmap& out) const;
};

}  // namespace rt
