#pragma once
// The stage shown in a window's own pixels (SDL's window surface) with no renderer
// between: only the changed rectangles are scaled into them, and only those are
// sent to the display. What the desktop presents with where GL would run on the CPU.
#include <SDL_rect.h>

#include <optional>
#include <vector>

#include "runtime/backend/sdl/StageScaler.h"
#include "runtime/gfx/Bitmap.h"

struct SDL_Window;

namespace rt::sdl {

class WindowPixels {
public:
    explicit WindowPixels(SDL_Window* window) : m_window(window) {}

    // Scales the given rectangles of the stage into the window's pixels, to be sent
    // with the next send(). `everything` redraws the whole window, bars included,
    // whatever the rectangles (the window was shown, exposed or resized).
    void draw(const Bitmap& stage, const std::vector<ClipRect>& changed, bool everything);
    // Sends what was drawn since the last send to the display; false when the window
    // has no pixels to show (SDL's error is logged).
    bool send();
    // What the window's pixels hold, as straight RGBA.
    std::optional<Bitmap> read() const;

private:
    SDL_Window* m_window;
    StageScaler m_scaler;
    std::vector<SDL_Rect> m_pending;
};

}  // namespace rt::sdl
