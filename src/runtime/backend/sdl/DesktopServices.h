#pragma once
// The desktop's own forms of the phone's outside services: the system browser
// through xdg-open and rumble on a game controller.
#include <sys/types.h>

#include <string>
#include <vector>

#include "runtime/services/Device.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace rt::sdl {

// Opens web addresses in the desktop's browser. The address goes to xdg-open
// as one argument, never through a shell, and only http:// and https:// pass.
class XdgBrowser : public Browser {
public:
    XdgBrowser() = default;
    ~XdgBrowser() override;
    void open(const std::string& url) override;

private:
    // Collects the finished helper processes without waiting for any.
    void reap();
    std::vector<pid_t> m_children;
};

// Vibration on the desktop: a game controller's rumble, or any haptic device
// that can rumble; without one the device cannot vibrate.
class DesktopVibrator : public VibratorDevice {
public:
    DesktopVibrator();
    ~DesktopVibrator() override;
    bool canVibrate() override;
    void pulse(int milliseconds) override;

private:
    void close();
    bool findDevice();

    bool m_ready = false;
    _SDL_GameController* m_controller = nullptr;
    _SDL_Haptic* m_haptic = nullptr;
};

}  // namespace rt::sdl
