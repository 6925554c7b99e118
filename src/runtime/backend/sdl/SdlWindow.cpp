#include "runtime/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cmath>

#include "runtime/backend/sdl/WindowPixels.h"
#include "runtime/core/Log.h"
#include "runtime/gfx/ImageIO.h"

namespace rt::sdl {

SdlWindow::SdlWindow(Runtime& runtime, WindowOptions options)
    : m_runtime(runtime), m_options(options), m_frame(Runtime::StageWidth, Runtime::StageHeight) {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A player who switches to another program finds the game where it was, not minimised.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The window's own pixels, which the stage is drawn into where GL would run on
    // the CPU, go to the display as they are (through shared memory under X11).
    // Left to choose, SDL may keep them in a GL texture instead, which sends the
    // whole window again for every small changed rectangle.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logLine(std::string("display: cannot start video: ") + SDL_GetError());
        return;
    }
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        logLine(std::string("display: cannot open a window: ") + SDL_GetError());
        return;
    }
    if (!choosePresenting()) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        return;
    }
    if (m_renderer) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // The logical size letterboxes the stage and maps mouse positions back to it.
        SDL_RenderSetLogicalSize(m_renderer, Runtime::StageWidth, Runtime::StageHeight);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                      Runtime::StageWidth, Runtime::StageHeight);
    }
    if (options.windowed) m_playerWantsFullScreen = false;
    m_windowManaged = windowManagerRuns(m_window);
}

SdlWindow::~SdlWindow() {
    m_pixels.reset();
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

double SdlWindow::nowMs() const { return static_cast<double>(SDL_GetTicks64()); }

void SdlWindow::setActive(bool active) {
    if (active == m_active) return;
    m_active = active;
    active ? m_runtime.stage().leaveBackground() : m_runtime.stage().enterBackground();
}

bool SdlWindow::handleEvents(const std::function<void()>& backKey) {
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) {
        any = true;
        switch (e.type) {
            case SDL_QUIT:
                m_running = false;
                break;
            case SDL_MOUSEMOTION:
                m_runtime.stage().setPointer(toStage(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive as mouse events too; only these count, so a tap counts once.
                if (e.button.button == SDL_BUTTON_LEFT) m_runtime.stage().tap(toStage(e.button.x, e.button.y));
                break;
            case SDL_KEYDOWN:
                if (handleWindowKey(e.key)) break;
                if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                    backKey();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setActive(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setActive(true);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        setActive(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        setActive(true);
                        m_mustPresent = true;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The window's pixels are lost or rescaled: show the frame again.
                        m_mustPresent = true;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return any;
}

Point SdlWindow::toStage(int x, int y) const {
    // A renderer's logical size has mapped the point already.
    if (!m_pixels) return {double(x), double(y)};
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return StageFit::of(w, h, Runtime::StageWidth, Runtime::StageHeight).toStage(x, y);
}

void SdlWindow::present() {
    updateWindowMode();
    // The stage bitmap is kept from frame to frame: only what changed is drawn and
    // uploaded, and a frame where nothing did is not presented at all.
    const std::vector<ClipRect> changed = m_runtime.drawChanges(m_frame);
    if (m_pixels) {
        // Only the changed rectangles are scaled into the window's pixels and sent
        // to the display, unless the whole window must be shown anew.
        if (changed.empty() && !m_mustPresent) return;
        m_pixels->draw(m_frame, changed, m_mustPresent);
        m_mustPresent = false;
        m_pixels->send();
        return;
    }
    upload(changed);
    if (changed.empty() && !m_mustPresent) return;
    m_mustPresent = false;
    // At a whole multiple of the stage's size each stage pixel is a square block:
    // copied, not filtered, it looks the same and costs less; at any other size it
    // is filtered.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
    const bool whole = StageFit::of(outW, outH, Runtime::StageWidth, Runtime::StageHeight).times > 0;
    SDL_SetTextureScaleMode(m_texture, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

void SdlWindow::upload(const std::vector<ClipRect>& changed) {
    if (m_pixels) {
        m_pixels->draw(m_frame, changed, false);
        return;
    }
    const Bitmap& frame = m_frame;
    for (const ClipRect& r : changed) {
        SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_UpdateTexture(m_texture, &rect, frame.row(r.y0) + size_t(r.x0) * 4, frame.stride());
    }
}

bool SdlWindow::writeWindowShot(const std::string& file) {
    if (m_pixels) {
        // What the window shows: the whole of it drawn and sent, then read back.
        m_pixels->draw(m_frame, {}, true);
        m_pixels->send();
        const std::optional<Bitmap> shot = m_pixels->read();
        if (!shot) {
            logLine(std::string("display: cannot read the window: ") + SDL_GetError());
            return false;
        }
        return writePng(*shot, file);
    }
    // Read back the whole window as it is composed: the stage letterboxed in it.
    // The logical size is switched off for the read, since SDL reads in output pixels.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    SDL_RenderSetLogicalSize(m_renderer, 0, 0);
    SDL_RenderSetViewport(m_renderer, nullptr);
    SDL_RenderSetScale(m_renderer, 1, 1);
    double scale = std::min(double(w) / Runtime::StageWidth, double(h) / Runtime::StageHeight);
    SDL_Rect dst{int((w - Runtime::StageWidth * scale) / 2), int((h - Runtime::StageHeight * scale) / 2),
                 int(Runtime::StageWidth * scale), int(Runtime::StageHeight * scale)};
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &dst);
    Bitmap shot(w, h);
    bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot.data(), w * 4) == 0;
    SDL_RenderSetLogicalSize(m_renderer, Runtime::StageWidth, Runtime::StageHeight);
    if (!ok) {
        logLine(std::string("display: cannot read the window: ") + SDL_GetError());
        return false;
    }
    return writePng(shot, file);
}

namespace {
// However far off the next timer, or with none, the loop still looks round once
// in this long, should some change have come from where nobody reports it.
constexpr double kLongestSleepMs = 1000;
}  // namespace

void SdlWindow::run(const std::function<void()>& backKey) {
    const double period = m_runtime.framePeriodMs();
    const double started = nowMs();
    double next = started;
    // Input, a timer or a window event came since the last frame: the next frame
    // shows what it did, whatever the runtime says about frames of its own.
    bool stirred = true;
    while (m_running) {
        if (m_options.screenshotAfterMs >= 0 && nowMs() - started >= m_options.screenshotAfterMs) {
            // Read back what was last presented: draw again, then read before presenting.
            upload(m_runtime.drawChanges(m_frame));
            writeWindowShot(m_options.screenshotFile);
            break;
        }
        const double now = nowMs();
        // A fault in one handler is logged and the game goes on with the next event.
        try {
            // The clock first, so input after a long sleep starts its timers and tweens
            // from now, and the timers that fell due while asleep go before it.
            if (m_runtime.timersOnly(now)) stirred = true;
            if (handleEvents(backKey)) stirred = true;
            if (now >= next) m_runtime.frame(now);
        } catch (const std::exception& e) {
            logLine(std::string("game: a handler failed: ") + e.what());
        }
        if (now >= next) {
            // Drawing and presenting are guarded as the handlers are: nothing on the
            // scene (a module's objects included) can end the loop with an exception.
            try {
                present();
            } catch (const std::exception& e) {
                logLine(std::string("game: drawing failed: ") + e.what());
            }
            stirred = false;
            if (m_options.firstFrameTime) {
                const auto since = std::chrono::system_clock::now().time_since_epoch();
                std::printf("first frame presented %lld\n",
                            (long long)std::chrono::duration_cast<std::chrono::microseconds>(since).count());
                std::fflush(stdout);
                break;
            }
            // Keep the beat without piling up frames after a stall or a sleep.
            next += period;
            if (next < now) next = now + period;
        } else {
            sleepUntilWake(next, stirred, started);
        }
    }
}

void SdlWindow::sleepUntilWake(double nextFrame, bool stirred, double started) {
    // Asleep until the next frame that can change something, the next timer or an
    // event, whichever comes first: between them nothing can change. After a long
    // sleep the beat is long past, so the frame after the wake runs at once.
    double wake = m_runtime.nextWakeMs(nextFrame);
    if (stirred && (wake < 0 || wake > nextFrame)) wake = nextFrame;
    const double longest = nowMs() + kLongestSleepMs;
    if (wake < 0 || wake > longest) wake = longest;
    if (m_options.screenshotAfterMs >= 0) wake = std::min(wake, started + m_options.screenshotAfterMs);
    const int waitMs = int(std::ceil(wake - nowMs()));
    if (waitMs > 0) SDL_WaitEventTimeout(nullptr, waitMs);
}

}  // namespace rt::sdl
