#pragma once
// Rasterises SVG text held in memory (a module's own drawing) into a bitmap of
// the size asked for, the drawing fitted and centred as the art loader does.
#include <memory>
#include <optional>
#include <string_view>

#include "runtime/gfx/Bitmap.h"

namespace rt {

// nullptr (and one log line naming `what`) when the text is not a drawing the
// rasteriser can read or the size is not drawable.
std::shared_ptr<Bitmap> rasteriseSvgText(std::string_view svg, int width, int height, std::string_view what);

// What rasterising `svg` at width x height would take, in ms, foreseen from drafts
// small enough to cost little: one at a single pixel (reading the text and the
// work of each shape) and some of a few thousand pixels (the work of each pixel),
// timed in the thread's own processor time.
// nullopt (with the rasteriser's log line) when the text is not a drawing; 0 for a
// picture no larger than a draft, which its shape count bounds well enough.
std::optional<double> foreseeSvgMs(std::string_view svg, int width, int height, std::string_view what);

}  // namespace rt
