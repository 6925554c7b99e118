#pragma once
// The loupe's lens picture, made in code: a 200 x 200 displacement map whose
// red falls left to right and green top to bottom, 128 at the centre and rim,
// so every pixel under the lens shows one from nearer its centre: a magnifier.
#include <memory>

#include "runtime/gfx/Bitmap.h"

namespace hc {

inline constexpr int LensSize = 200;

// Opaque everywhere, so drawing it over the grey, transparent map replaces it.
std::shared_ptr<rt::Bitmap> makeLensPicture();

}  // namespace hc
