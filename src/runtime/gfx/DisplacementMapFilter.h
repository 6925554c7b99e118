#pragma once
// Moves each pixel of a bitmap by an offset read from the colour of a map bitmap
// laid over it, as a lens distorts what lies under it. 128 in a channel moves nothing.
#include <cstdint>
#include <memory>

#include "runtime/events/Event.h"
#include "runtime/gfx/Bitmap.h"
#include "runtime/gfx/Raster.h"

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

    // What a kept result was made from, so the next one redoes only the map's area.
    struct Kept {
        uint64_t sourceId = 0, mapId = 0, outId = 0;
        long long mapX = 0, mapY = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the pixels the map displaced
        Channel componentX = Channel::Red, componentY = Channel::Green;
        double scaleX = 0, scaleY = 0;
        Color substitute;
    };
    // What applyKept wrote of out: nothing, the whole picture, or no pixel outside
    // the map's area before and its area now (either may be empty).
    struct Rewritten {
        enum Kind : uint8_t { Nothing, Whole, Areas };
        Kind kind = Nothing;
        ClipRect before{0, 0, 0, 0}, now{0, 0, 0, 0};
    };
    // The same result as apply, into an out kept from the last call with `kept`: left
    // alone when nothing it depends on changed, else only the area the map covered
    // before is restored and the one it covers now displaced, not the whole picture.
    Rewritten applyKept(const Bitmap& src, Bitmap& out, Kept& kept) const;

private:
    // Displaces out's pixels under the map from src; gives the area written.
    void displace(const Bitmap& src, Bitmap& out, int& x0, int& y0, int& x1, int& y1) const;
};

}  // namespace rt
