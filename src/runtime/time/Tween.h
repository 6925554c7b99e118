#pragma once
// Property tweens on a visual object: a begin, a finish, a duration in seconds
// and an easing curve. A tween starts when it is made; start() runs it again
// from its begin; the motion-finished event comes only for a motion that ran
// to its end (stop() sends none).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/scene/Node.h"

namespace rt {

enum class Easing { Linear, StrongEaseOut, ElasticEaseOut };
double ease(Easing e, double t);  // t in 0..1 -> progress (elastic overshoots)

class TweenManager;

class Tween : public EventDispatcher, public std::enable_shared_from_this<Tween> {
public:
    using Setter = std::function<void(Node&, double)>;
    Tween(TweenManager& mgr, NodeRef target, Setter setter, Easing easing, double begin, double finish,
          double durationSec);

    void start();
    void stop();
    bool running() const { return m_running; }
    double begin() const { return m_begin; }
    double finish() const { return m_finish; }
    void setBegin(double b) { m_begin = b; }
    void setFinish(double f) { m_finish = f; }
    double duration() const { return m_duration; }

private:
    friend class TweenManager;
    // Returns false once the motion is over.
    bool update(double nowMs);

    TweenManager* m_mgr;
    NodeRef m_target;
    Setter m_setter;
    Easing m_easing;
    double m_begin, m_finish, m_duration;
    double m_startMs = 0;
    bool m_running = false;
};

class TweenManager {
public:
    explicit TweenManager(std::function<double()> clock) : m_clock(std::move(clock)) {}
    ~TweenManager();

    // A tween of a named property: "rotation", "alpha", "x", "y", "scaleX", "scaleY".
    std::shared_ptr<Tween> tween(Node& target, const std::string& property, Easing easing, double begin,
                                 double finish, double durationSec);
    // The zoom-in transition: scales the object from nothing up to its present scale.
    std::shared_ptr<Tween> zoomIn(Node& target, Easing easing, double durationSec);
    void update();
    // No tween runs: an update would change nothing.
    bool idle() const { return m_running.empty(); }
    double now() const { return m_clock(); }

private:
    friend class Tween;
    void add(const std::shared_ptr<Tween>& t);
    void remove(Tween* t);

    std::function<double()> m_clock;
    std::vector<std::shared_ptr<Tween>> m_running;
};

}  // namespace rt
