/*
 * Draws stage changes into SDL's window surface and holds the rectangles touched until a send
 * shows them together, so several draws may share one send. Reading copies the surface, sent or
 * not.
 */
#include "runtime/backend/sdl/WindowPixels.h"

#include <SDL.h>

#include <string>

#include "runtime/core/Log.h"

namespace rt::sdl {

void WindowPixels::draw(const Bitmap& stage, const std::vector<ClipRect>& changed, bool everything) {
    // The surface is fetched anew for each draw, since SDL invalidates the old one when the window
    // is resized.
    const std::vector<SDL_Rect> made = m_scaler.draw(SDL_GetWindowSurface(m_window), stage, changed, everything);
    // A full redraw covers whatever was waiting, so older rectangles need not be sent too.
    if (everything) m_pending.clear();
    m_pending.insert(m_pending.end(), made.begin(), made.end());
}

bool WindowPixels::send() {
    if (m_pending.empty()) return true;
    const bool ok = SDL_UpdateWindowSurfaceRects(m_window, m_pending.data(), int(m_pending.size())) == 0;
    if (!ok) logLine(std::string("display: cannot show the window's pixels: ") + SDL_GetError());
    m_pending.clear();
    return ok;
}

std::optional<Bitmap> WindowPixels::read() const {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) return std::nullopt;
    Bitmap shot(surface->w, surface->h);
    if (shot.empty()) return std::nullopt;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return std::nullopt;
    const bool ok = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                                      SDL_PIXELFORMAT_RGBA32, shot.data(), shot.stride()) == 0;
    // Unlocked before the result is tested, so a failed conversion leaves no lock behind.
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!ok) return std::nullopt;
    return shot;
}

}  // namespace rt::sdl
