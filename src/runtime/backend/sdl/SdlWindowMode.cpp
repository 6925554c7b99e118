// The window's two modes, full screen and a window, and the keys that switch them.
#include "runtime/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <string>

#include "runtime/core/Log.h"

// Last: the X11 headers (also pulled in by SDL's) define short macros such as None and Bool.
#include <SDL_syswm.h>
#if HC_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace rt::sdl {

namespace {

#if HC_HAVE_X11
// The window a running window manager names on the root (and on itself) by
// the desktop's common convention; None without one.
Window supportingWindow(Display* display, Window of, Atom check) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = None;
    if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        found = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return found;
}
#endif

}  // namespace

bool SdlWindow::windowManagerRuns(SDL_Window* window) {
#if HC_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Window wm = supportingWindow(display, DefaultRootWindow(display), check);
    // A window manager that died leaves its mark on the root; its own window then is gone.
    return wm != None && supportingWindow(display, wm, check) == wm;
#else
    (void)window;
    return true;  // Wayland and the others always have a compositor that places windows
#endif
}

void SdlWindow::updateWindowMode() {
    const bool wanted = m_playerWantsFullScreen.value_or(m_runtime.stage().fullScreen());
    if (wanted != m_fullScreen) setFullScreen(wanted);
}

void SdlWindow::setFullScreen(bool on) {
    m_fullScreen = on;
    if (m_windowManaged) {
        // The window manager lays the window over the whole display, above its
        // panels, and gives back the window's place and size on the way out.
        if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            logLine(std::string("display: cannot switch full screen: ") + SDL_GetError());
        return;
    }
    SDL_Rect bounds{0, 0, m_options.width, m_options.height};
    SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_window), &bounds);
    SDL_SetWindowBordered(m_window, on ? SDL_FALSE : SDL_TRUE);
    if (on) {
        SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
        SDL_SetWindowSize(m_window, bounds.w, bounds.h);
    } else {
        SDL_SetWindowSize(m_window, m_options.width, m_options.height);
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

bool SdlWindow::handleWindowKey(const SDL_KeyboardEvent& key) {
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const SDL_Scancode code = key.keysym.scancode;
    if (code == SDL_SCANCODE_F11 || (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER))) {
        // A held key repeats; one press is one switch.
        if (!key.repeat) m_playerWantsFullScreen = !m_fullScreen;
        return true;
    }
    if (alt && code == SDL_SCANCODE_F4) {
        // A window manager closes the window itself; without one the key comes here.
        m_running = false;
        return true;
    }
    return false;
}

}  // namespace rt::sdl
