#pragma once
// The whole software graphics layer in one include: bitmaps, matrices, drawing,
// decoding, text and the displacement filter.
#include "runtime/gfx/Bitmap.h"
#include "runtime/gfx/DisplacementMapFilter.h"
#include "runtime/gfx/ImageIO.h"
#include "runtime/gfx/Matrix.h"
#include "runtime/gfx/Raster.h"
#include "runtime/gfx/TextRenderer.h"
