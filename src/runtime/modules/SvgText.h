#pragma once
// Rasterises SVG text held in memory (a module's own drawing) into a bitmap of
// the size asked for, the drawing fitted and centred as the art loader does.
#include <memory>
#include <string_view>

#include "runtime/gfx/Bitmap.h"

namespace rt {

// nullptr (and one log line naming `what`) when the text is not a drawing the
// rasteriser can read or the size is not drawable.
std::shared_ptr<Bitmap> rasteriseSvgText(std::string_view svg, int width, int height, std::string_view what);

}  // namespace rt
