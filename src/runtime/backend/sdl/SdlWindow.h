#pragma once
// The desktop window: shows the 960 x 540 stage scaled with letterboxing,
// turns mouse and touch into taps, focus into activate/deactivate, Escape into
// the back key, F11 and Alt+Enter into a switch between full screen and a
// window, and runs the game's frames from the real clock.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Runtime.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_KeyboardEvent;

namespace rt::sdl {

class WindowPixels;

struct WindowOptions {
    std::string title;      // the game's name, in the window's title bar
    bool windowed = false;  // start in a window even when the game asks for full screen
    int width = 960;
    int height = 540;
    // For checks under a virtual display: after this many ms of running, what
    // the window shows is written to screenshotFile and the game ends.
    double screenshotAfterMs = -1;
    std::string screenshotFile;
    // For start-up measurements: once the first frame is presented, its wall-clock
    // time (microseconds since the epoch) is printed and the game ends.
    bool firstFrameTime = false;
};

class SdlWindow {
public:
    SdlWindow(Runtime& runtime, WindowOptions options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool ok() const { return m_window != nullptr; }
    // For what must stand over the window (the sign-in view): its SDL window.
    SDL_Window* handle() const { return m_window; }
    bool fullScreen() const { return m_fullScreen; }
    // Runs until the window is closed.
    void run(const std::function<void()>& backKey);
    double nowMs() const;

private:
    // Handles every event waiting; true when there was any.
    bool handleEvents(const std::function<void()>& backKey);
    void present();
    // Waits for the first of: the next frame (when one can change something or
    // `stirred` says input or a timer came since the last), a timer, an event.
    void sleepUntilWake(double nextFrame, bool stirred, double started);
    // Full screen or a window: the player's choice (F11, Alt+Enter, --windowed)
    // once made, until then what the game asks for.
    void updateWindowMode();
    void setFullScreen(bool on);
    // F11, Alt+Enter and Alt+F4; false for every other key.
    bool handleWindowKey(const SDL_KeyboardEvent& key);
    static bool windowManagerRuns(SDL_Window* window);
    // SDL's GL renderer where the GL runs on a GPU, else the window's own pixels;
    // logs which and why. False when neither can be had.
    bool choosePresenting();
    // The name of the GL the renderer just made draws through when that GL runs on
    // the CPU; empty for any other.
    std::string softwareGl() const;
    // Why any GL on the window's display would run on the CPU, known without making
    // one; empty when it may reach a GPU (or the player asked for a renderer).
    static std::string gpuOutOfReach(SDL_Window* window);
    // Copies the changed rectangles of the stage bitmap into the texture, or into the
    // window's pixels (sent with the next present).
    void upload(const std::vector<ClipRect>& changed);
    // A point of the window as a point of the stage.
    Point toStage(int x, int y) const;
    void setActive(bool active);
    bool writeWindowShot(const std::string& file);

    Runtime& m_runtime;
    WindowOptions m_options;
    SDL_Window* m_window = nullptr;
    // A GPU's GL presents through a renderer and a texture; without one the stage
    // is scaled straight into the window's own pixels.
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    std::unique_ptr<WindowPixels> m_pixels;
    Bitmap m_frame;
    bool m_running = true;
    bool m_active = true;
    bool m_fullScreen = false;
    std::optional<bool> m_playerWantsFullScreen;
    // Where no window manager runs, nobody answers a full-screen request: the
    // window itself is made borderless and laid over the display.
    bool m_windowManaged = true;
    bool m_mustPresent = true;  // the whole window must be shown anew (shown, exposed, resized)
};

}  // namespace rt::sdl
