// How the window presents: through SDL's GL renderer where GL runs on a GPU, else
// by scaling the stage straight into the window's own pixels.
#include "runtime/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "runtime/backend/sdl/WindowPixels.h"
#include "runtime/backend/sdl/X11ErrorTrap.h"
#include "runtime/core/Log.h"

// Last: the X11 headers (also pulled in by SDL's) define short macros such as None and Bool.
#include <SDL_syswm.h>
#if HC_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace rt::sdl {

std::string SdlWindow::gpuOutOfReach(SDL_Window* window) {
    // A renderer the player names through SDL's own setting is always tried.
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked && *asked) return {};
#if HC_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    // GL reaches a GPU through the display's direct rendering (DRI2 or DRI3) or
    // through NVIDIA's own GLX. Without any of them (a virtual display, a remote
    // one) GL could only run on the CPU, and making a GL renderer just to learn so
    // costs tens of milliseconds of the start.
    Display* display = info.info.x11.display;
    for (const char* way : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(display, way, &opcode, &event, &error)) return {};
    }
    return "the display offers GL no GPU: no DRI2, DRI3 or NVIDIA GLX";
#else
    (void)window;
    return {};
#endif
}

bool SdlWindow::choosePresenting() {
    // Why the window's own pixels present instead of GL, for the log.
    std::string whyNotGl = gpuOutOfReach(m_window);
    if (whyNotGl.empty()) {
        // A GL driver that cannot draw on this display may answer with an X error,
        // which Xlib would make the end of the game; caught, it means no GL.
        X11ErrorTrap trap(m_window);
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!m_renderer) whyNotGl = std::string("no GL renderer: ") + SDL_GetError();
        if (std::string refused = trap.firstError(); !refused.empty()) {
            whyNotGl = "the display refused GL: " + refused;
        } else if (std::string soft = m_renderer ? softwareGl() : ""; !soft.empty()) {
            // GL drawn by the CPU (llvmpipe) only adds copies and memory: the stage
            // scaled into the window's pixels shows the same picture for less.
            whyNotGl = "GL runs on the CPU: " + soft;
        }
        if (!whyNotGl.empty() && m_renderer) {
            SDL_DestroyRenderer(m_renderer);
            m_renderer = nullptr;
        }
    }
    if (m_renderer) {
        SDL_RendererInfo info;
        const std::string name = SDL_GetRendererInfo(m_renderer, &info) == 0 && info.name ? info.name : "unnamed";
        logLine("display: presenting through SDL's " + name + " renderer");
        return true;
    }
    if (!SDL_GetWindowSurface(m_window)) {
        logLine("display: no way to present (" + whyNotGl + "; the window has no pixels: " + SDL_GetError() + ")");
        return false;
    }
    m_pixels = std::make_unique<WindowPixels>(m_window);
    logLine("display: presenting through the window's own pixels (" + whyNotGl + ")");
    return true;
}

namespace {
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
}  // namespace

std::string SdlWindow::softwareGl() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    // The renderer's context is current once it is made.
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return {};
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(soft) != std::string::npos) return renderer;
    return {};
}

}  // namespace rt::sdl
