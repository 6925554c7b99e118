#pragma once
// One of the seven screens as the screen host sees it: its number and scene,
// the check of that scene at start-up, entering (its set-up), leaving (what
// the visit set going ends there) and the device's back key. Each visit's
// listeners, timers and tweens go through the screen's visit scope, so leaving
// (or the game going away) ends them all.
#include "runtime/scene/Node.h"
#include "runtime/time/Scope.h"
#include "shell/ScreenId.h"

namespace hc {

class Screen {
public:
    Screen(ScreenId id, const char* sceneName) : m_id(id), m_scene(sceneName) {}
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    ScreenId id() const { return m_id; }
    const char* sceneName() const { return m_scene; }
    rt::Scope& visit() { return m_visit; }

    // Binds every object the screen's code asks for, so a name the scene
    // lacks stops the start with its path.
    virtual void checkScene(rt::Node& root) = 0;
    // Runs on every entry, once the screen's objects are shown in their editor state.
    virtual void enter() = 0;
    // Ends what the visit set going, before the next screen is shown; the
    // default ends the visit scope and nothing else.
    virtual void leave() { m_visit.clear(); }
    // The device's back key while the screen is shown.
    virtual void backKey() {}

private:
    ScreenId m_id;
    const char* m_scene;
    rt::Scope m_visit;
};

}  // namespace hc
