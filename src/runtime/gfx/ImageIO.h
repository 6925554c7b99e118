#pragma once
// Turning files and downloaded bytes into bitmaps, and bitmaps into PNG files.
// Every loader returns nullptr after one log line naming what failed; none throws.
//
// For art authors: SVG goes through SDL2_image's small rasteriser, which knows shapes,
// paths, solid fills, strokes and gradients but has no <text> (draw texts with the text
// renderer), no <defs>/<use> (write each shape out) and no filters (no blur, no shadow).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/gfx/Bitmap.h"

namespace rt {

// Rasterises an SVG file at width x height pixels; a drawing of other proportions is
// scaled to fit and centred, on transparent pixels.
std::shared_ptr<Bitmap> loadSvgFile(const std::string& path, int width, int height);
// The same for SVG text in memory; `what` names it in the log line of a failure.
std::shared_ptr<Bitmap> rasteriseSvg(std::string_view svg, int width, int height, const std::string& what);
// PNG, JPEG, GIF, BMP and the other formats SDL2_image reads.
std::shared_ptr<Bitmap> loadImageFile(const std::string& path);
// A picture from the network: refuses more than maxBytes of input, any format other than
// PNG, JPEG, GIF, BMP and WebP, and any picture wider or taller than maxDimension. The
// size is read from the header before decoding, so a tiny file claiming a huge picture
// costs nothing. `what` names the picture in the log line: an address without its query,
// which may carry a token.
std::shared_ptr<Bitmap> decodeImage(const std::string& bytes, size_t maxBytes, int maxDimension,
                                    const std::string& what = "downloaded picture");
// Writes bmp as an RGBA PNG; false (and a log line) when it could not.
bool writePng(const Bitmap& bmp, const std::string& path);

}  // namespace rt
