/*
 * Opens web addresses by starting xdg-open as a child process, and turns vibration requests into
 * rumble through SDL. The browser keeps the ids of its helpers and collects finished ones at the
 * next open() or on destruction. The vibrator looks for a device whenever it is asked, keeps the
 * one it finds, and holds either a controller or a haptic device, not both.
 */
#include "runtime/backend/sdl/DesktopServices.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "runtime/core/Log.h"
#include "runtime/services/BrowserAddress.h"

extern char** environ;

namespace rt::sdl {

// ---------------------------------------------------------------- browser

void XdgBrowser::reap() {
    for (auto it = m_children.begin(); it != m_children.end();) {
        int status = 0;
        // With WNOHANG a helper still running gives 0 and stays in the list for a later look.
        pid_t done = waitpid(*it, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, so keeping its id would be of no
        // use.
        if (done == *it || (done < 0 && errno == ECHILD))
            it = m_children.erase(it);
        else
            ++it;
    }
}

XdgBrowser::~XdgBrowser() {
    // Takes only helpers that have already finished, so destruction does not wait for a browser.
    reap();
}

void XdgBrowser::open(const std::string& url) {
    reap();
    if (!isBrowserAddress(url)) {
        logLine("browser: refused to open an address that is not http(s)");
        return;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The helper talks to the desktop, not to our terminal.
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    // argv wants writable characters, so the program name and the address are copied into local
    // strings that live through the call.
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawnp returns its error code directly, so the message is made from rc and not from
    // errno.
    if (rc != 0) {
        logLine(std::string("browser: cannot start xdg-open: ") + std::strerror(rc));
        return;
    }
    m_children.push_back(pid);
}

// ---------------------------------------------------------------- vibration

DesktopVibrator::DesktopVibrator() {
    m_ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0;
    if (!m_ready) logLine(std::string("vibration: no controller support: ") + SDL_GetError());
}

DesktopVibrator::~DesktopVibrator() {
    // The devices are closed while their subsystems are still up.
    close();
    // SDL counts the starts of a subsystem, so only a start that succeeded is paired with a quit.
    if (m_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void DesktopVibrator::close() {
    if (m_controller) SDL_GameControllerClose(m_controller);
    if (m_haptic) SDL_HapticClose(m_haptic);
    m_controller = nullptr;
    m_haptic = nullptr;
}

bool DesktopVibrator::findDevice() {
    if (!m_ready) return false;
    // A device pulled out since the last look is let go and looked for again.
    if (m_controller && !SDL_GameControllerGetAttached(m_controller)) close();
    if (m_controller || m_haptic) return true;
    // Controllers come first; one without rumble is closed again and the search goes on.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c)) {
            m_controller = c;
            return true;
        }
        if (c) SDL_GameControllerClose(c);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        // Simple rumble must be initialised on a haptic device before pulse() can play it, so a
        // device that fails here is passed over.
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            m_haptic = h;
            return true;
        }
        if (h) SDL_HapticClose(h);
    }
    return false;
}

bool DesktopVibrator::canVibrate() {
    return findDevice();
}

void DesktopVibrator::pulse(int milliseconds) {
    // The search runs here too, so a pulse works without canVibrate() first and can use a
    // controller plugged in later.
    if (milliseconds <= 0 || !findDevice()) return;
    // Capped at five seconds: 12000 becomes 5000. The check above has ruled out negatives, which
    // would turn huge when unsigned.
    const Uint32 ms = static_cast<Uint32>(std::min(milliseconds, 5000));
    if (m_controller)
        SDL_GameControllerRumble(m_controller, 0xFFFF, 0xFFFF, ms);
    else if (m_haptic)
        SDL_HapticRumblePlay(m_haptic, 1.0f, ms);
}

}  // namespace rt::sdl
