#include "runtime/gfx/ImageIO.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

#include "runtime/core/Log.h"
#include "runtime/gfx/ImageHeader.h"
#include "runtime/gfx/Raster.h"

namespace rt {

namespace {

// The decoders need no video subsystem, only their own library initialised once.
void ensureImageLibrary() {
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
        return true;
    }();
    (void)done;
}

void fail(const std::string& what, const std::string& why) { logLine("gfx: " + what + ": " + why); }

std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

// Takes ownership of surface; converts whatever layout the decoder chose to RGBA8.
std::shared_ptr<Bitmap> toBitmap(SDL_Surface* surface, const std::string& what) {
    if (!surface) {
        fail(what, sdlError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        fail(what, sdlError());
        return nullptr;
    }
    if (rgba->w <= 0 || rgba->h <= 0 || rgba->w > Bitmap::kMaxSide || rgba->h > Bitmap::kMaxSide) {
        fail(what, "picture of " + std::to_string(rgba->w) + "x" + std::to_string(rgba->h) + " refused");
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    auto bmp = std::make_shared<Bitmap>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(bmp->row(y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(bmp->stride()));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return bmp;
}

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// False, with its log line, for a size no picture may have.
bool rasterisable(int width, int height, const std::string& what) {
    if (width > 0 && height > 0 && width <= Bitmap::kMaxSide && height <= Bitmap::kMaxSide) return true;
    fail(what, "cannot rasterise at " + sizeText(width, height));
    return false;
}

std::shared_ptr<Bitmap> rasterised(SDL_RWops* rw, int width, int height, const std::string& what);

}  // namespace

std::shared_ptr<Bitmap> loadSvgFile(const std::string& path, int width, int height) {
    const std::string what = "SVG " + path;
    if (!rasterisable(width, height, what)) return nullptr;
    ensureImageLibrary();
    return rasterised(SDL_RWFromFile(path.c_str(), "rb"), width, height, what);
}

std::shared_ptr<Bitmap> rasteriseSvg(std::string_view svg, int width, int height, const std::string& what) {
    if (!rasterisable(width, height, what)) return nullptr;
    if (svg.empty() || svg.size() > size_t(INT_MAX)) {
        fail(what, "no drawing");
        return nullptr;
    }
    ensureImageLibrary();
    return rasterised(SDL_RWFromConstMem(svg.data(), int(svg.size())), width, height, what);
}

namespace {

// Closes rw (nullptr when it could not be opened). The drawing at width x
// height, fitted and centred when its shape differs.
std::shared_ptr<Bitmap> rasterised(SDL_RWops* rw, int width, int height, const std::string& what) {
    if (!rw) {
        fail(what, sdlError());
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    auto bmp = toBitmap(surface, what);
    if (!bmp || (bmp->width() == width && bmp->height() == height)) return bmp;
    // The rasteriser keeps the drawing's proportions and shrinks it to fit; as SVG
    // itself does by default, it is centred in the size asked for.
    auto framed = std::make_shared<Bitmap>(width, height);
    const int left = (width - bmp->width()) / 2, top = (height - bmp->height()) / 2;
    drawBitmap(*framed, *bmp, Matrix::translate(left, top), 1.0);
    return framed;
}

}  // namespace

std::shared_ptr<Bitmap> loadImageFile(const std::string& path) {
    ensureImageLibrary();
    return toBitmap(IMG_Load(path.c_str()), "picture " + path);
}

std::shared_ptr<Bitmap> decodeImage(const std::string& bytes, size_t maxBytes, int maxDimension,
                                    const std::string& what) {
    if (bytes.size() > maxBytes || bytes.size() > size_t(INT_MAX)) {
        fail(what, std::to_string(bytes.size()) + " bytes refused (limit " + std::to_string(maxBytes) + ")");
        return nullptr;
    }
    const auto header = readImageHeader(bytes);
    if (!header) {
        fail(what, "not a PNG, JPEG, GIF, BMP or WebP picture");
        return nullptr;
    }
    const int limit = std::min(maxDimension, Bitmap::kMaxSide);
    if (header->width > limit || header->height > limit) {
        fail(what, "picture of " + sizeText(header->width, header->height) + " refused (limit " +
                       std::to_string(limit) + " a side)");
        return nullptr;
    }
    ensureImageLibrary();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) {
        fail(what, sdlError());
        return nullptr;
    }
    // The format found in the header picks the decoder: no guessing on to other formats.
    auto bmp = toBitmap(IMG_LoadTyped_RW(rw, 1, header->type), what);
    if (bmp && (bmp->width() > limit || bmp->height() > limit)) {
        fail(what, "decoded to " + sizeText(bmp->width(), bmp->height()) + ", over the limit");
        return nullptr;
    }
    return bmp;
}

bool writePng(const Bitmap& bmp, const std::string& path) {
    if (bmp.empty()) {
        fail("PNG " + path, "nothing to write from an empty bitmap");
        return false;
    }
    ensureImageLibrary();
    // SDL wants a mutable pointer, but saving only reads the pixels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(bmp.data()), bmp.width(),
                                                              bmp.height(), 32, bmp.stride(), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        fail("PNG " + path, sdlError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) fail("PNG " + path, sdlError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace rt
