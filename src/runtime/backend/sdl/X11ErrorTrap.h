#pragma once
// While a trap lives, an X error the display reports is kept, not fatal: Xlib's
// own handler ends the process, and a GL driver that cannot draw on the display
// answers a probe with just such an error. Without X11 a trap never sees one.
#include <string>

struct SDL_Window;

namespace rt::sdl {

class X11ErrorTrap {
public:
    explicit X11ErrorTrap(SDL_Window* window);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits until the display has answered everything sent so far, then the first
    // error it reported since the trap was set, in words; empty when none.
    std::string firstError();

private:
    void* m_display = nullptr;  // the display the trap is set on; none without X11
};

}  // namespace rt::sdl
