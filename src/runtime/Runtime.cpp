/*
 * Keeps the clock and runs the stage, timers, tweens and service pump against it. A loop can call
 * frame() and timersOnly() itself, with nextWakeMs() telling when to run next, while advanceTo()
 * walks virtual time through the same two calls. Tweens read their time from m_now; m_lastFrame
 * moves only with display frames.
 */
#include "runtime/Runtime.h"

#include <algorithm>

#include "runtime/gfx/Raster.h"

namespace rt {

Runtime::Runtime(std::filesystem::path assetsDir, double startMs)
    : m_now(startMs), m_lastFrame(startMs), m_stage(StageWidth, StageHeight),
      m_scheduler(startMs), m_tweens([this] { return m_now; }), m_scenes(assetsDir), m_renderer(assetsDir / "art") {}

void Runtime::setServicePump(std::function<void(double)> pump, std::function<bool()> idle) {
    m_pump = std::move(pump);
    m_pumpIdle = std::move(idle);
}

void Runtime::frame(double nowMs) {
    m_now = nowMs;
    m_lastFrame = nowMs;
    m_stage.runFrame();
    m_scheduler.advance(nowMs);
    m_now = nowMs;
    m_tweens.update();
    if (m_pump) m_pump(nowMs);
    m_stage.sweep();
}

bool Runtime::timersOnly(double nowMs) {
    // Read before advance(), which fires the due timers and so changes what is due next.
    const double due = m_scheduler.nextDue();
    // Tweens a handler starts begin now, not at the last frame, which may lie long ago.
    m_now = nowMs;
    m_scheduler.advance(nowMs);
    m_stage.sweep();
    return due >= 0 && due <= nowMs;
}

bool Runtime::frameCanChangeAnything() const {
    if (!m_stage.frameIdle() || !m_tweens.idle()) return true;
    return m_pump && !(m_pumpIdle && m_pumpIdle());
}

double Runtime::nextWakeMs(double nextFrameMs) const {
    const double timer = m_scheduler.nextDue();
    if (!frameCanChangeAnything()) return timer;
    return timer >= 0 ? std::min(timer, nextFrameMs) : nextFrameMs;
}

void Runtime::advanceTo(double untilMs) {
    const double period = framePeriodMs();
    for (;;) {
        double nextFrame = m_lastFrame + period;
        double nextTimer = m_scheduler.nextDue();
        // A timer due exactly at a frame is left to that frame, which fires it in its own order.
        // With a 40 ms period, the last frame at 0, one timer at 30 and an end of 100, the timer
        // fires at 30 and frames run at 40 and 80.
        if (nextTimer >= 0 && nextTimer < nextFrame && nextTimer <= untilMs) {
            m_now = nextTimer;
            timersOnly(nextTimer);
            continue;
        }
        if (nextFrame > untilMs) break;
        frame(nextFrame);
    }
    // Input that comes after this step starts its timers from the same time.
    m_scheduler.advance(untilMs);
    m_now = untilMs;
}

void Runtime::draw(Bitmap& target) { m_renderer.drawAll(m_stage, target, Color{0, 0, 0, 255}); }

std::vector<ClipRect> Runtime::drawChanges(Bitmap& retained) {
    return m_renderer.drawChanges(m_stage, retained, Color{0, 0, 0, 255});
}

}  // namespace rt
