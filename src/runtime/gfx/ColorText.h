#pragma once
// Colours written as text, the one form scene files and modules share.
#include <optional>
#include <string_view>

#include "runtime/gfx/Bitmap.h"

namespace rt {

// "#rrggbb" (opaque) or "#rrggbbaa", hex digits of either case; nothing for any other text.
std::optional<Color> colorFromText(std::string_view text);

}  // namespace rt
