#include "runtime/backend/sdl/X11ErrorTrap.h"

#include <SDL.h>

// Last: the X11 headers (also pulled in by SDL's) define short macros such as None and Bool.
#include <SDL_syswm.h>
#if HC_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace rt::sdl {

#if HC_HAVE_X11
namespace {

// Only the first error counts: the later ones follow from it. One game thread
// talks to the display and one trap is set at a time, so plain statics do.
bool g_caught = false;
XErrorEvent g_first{};
XErrorHandler g_previous = nullptr;

int keepError(Display*, XErrorEvent* error) {
    if (!g_caught) g_first = *error;
    g_caught = true;
    return 0;
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    m_display = info.info.x11.display;
    // What is still on its way belongs to before the trap.
    XSync(static_cast<Display*>(m_display), False);
    g_caught = false;
    g_previous = XSetErrorHandler(keepError);
}

X11ErrorTrap::~X11ErrorTrap() {
    if (!m_display) return;
    XSync(static_cast<Display*>(m_display), False);
    XSetErrorHandler(g_previous);
}

std::string X11ErrorTrap::firstError() {
    if (!m_display) return {};
    Display* display = static_cast<Display*>(m_display);
    XSync(display, False);
    if (!g_caught) return {};
    char text[160] = "";
    XGetErrorText(display, g_first.error_code, text, sizeof text);
    return std::string(text) + " for request " + std::to_string(g_first.request_code) + "." +
           std::to_string(g_first.minor_code);
}

#else

X11ErrorTrap::X11ErrorTrap(SDL_Window*) {}
X11ErrorTrap::~X11ErrorTrap() = default;
std::string X11ErrorTrap::firstError() {
    return {};
}

#endif

}  // namespace rt::sdl
