#pragma once
// The display runtime of one run: the stage, the clock, timers, tweens, the
// scene library and the renderer, and the fixed order of one frame.
#include <filesystem>
#include <functional>
#include <memory>

#include "runtime/scene/Renderer.h"
#include "runtime/scene/SceneLibrary.h"
#include "runtime/scene/Stage.h"
#include "runtime/time/Timer.h"
#include "runtime/time/Tween.h"

namespace rt {

class Runtime {
public:
    static constexpr int StageWidth = 960;
    static constexpr int StageHeight = 540;

    explicit Runtime(std::filesystem::path assetsDir, double startMs = 0);

    Stage& stage() { return m_stage; }
    Scheduler& scheduler() { return m_scheduler; }
    TweenManager& tweens() { return m_tweens; }
    SceneLibrary& scenes() { return m_scenes; }
    Renderer& renderer() { return m_renderer; }
    double now() const { return m_now; }
    double framePeriodMs() const { return 1000.0 / m_scenes.frameRate(); }

    // The outside services' share of each frame (network, extension reports,
    // web views, adverts), run once per frame after the tweens; one pump, so
    // its order is fixed in one place. An empty function removes it. `idle`
    // tells whether the pump has nothing to do now; without it a pump counts
    // as always busy.
    void setServicePump(std::function<void(double nowMs)> pump, std::function<bool()> idle = {});

    // One frame at `nowMs`, always in this order: timelines and per-frame
    // listeners, timers due, tweens, the service pump, then the removal sweep.
    // Input is dispatched by the backend before this, drawing after it.
    void frame(double nowMs);
    // Fires the timers due by `nowMs` without a display frame (the virtual
    // clock lands exactly on each due time between frames); true when any fired.
    bool timersOnly(double nowMs);
    // Steps the virtual clock to `untilMs`: frames at the frame rate and
    // every timer at its exact due time.
    void advanceTo(double untilMs);

    // Whether the next frame() could change anything by itself, input and timers
    // aside: a playing timeline, a per-frame listener, a running tween, objects
    // waiting for the sweep, or work for the service pump. When false, frames
    // change nothing until a timer is due or input comes.
    bool frameCanChangeAnything() const;
    // When a loop whose next frame is due at `nextFrameMs` must run again: that
    // frame or an earlier timer when the frame can change something, else the next
    // timer's due time, or a negative value when only input can change anything.
    double nextWakeMs(double nextFrameMs) const;

    void draw(Bitmap& target);
    // Keeps `retained` showing the stage, drawing again only what changed since the
    // last call; gives the rectangles drawn (none: nothing to show anew).
    std::vector<ClipRect> drawChanges(Bitmap& retained);

private:
    double m_now;
    double m_lastFrame;
    Stage m_stage;
    Scheduler m_scheduler;
    TweenManager m_tweens;
    SceneLibrary m_scenes;
    Renderer m_renderer;
    std::function<void(double)> m_pump;
    std::function<bool()> m_pumpIdle;
};

}  // namespace rt
