/*
 * Moves node properties from a begin to a finish value as the manager's clock advances. The
 * manager builds a tween with a setter and starts it, which writes the begin value and enters it
 * in the running list. Each TweenManager::update() reads the clock once, and every tween turns its
 * elapsed share into an eased value for the setter. Finished tweens, and those whose node is gone,
 * leave the list.
 */
#include "runtime/time/Tween.h"

#include "runtime/scene/NodeProperties.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rt {

double ease(Easing e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Easing::Linear:
            return t;
        case Easing::StrongEaseOut: {
            double u = 1.0 - t;
            // Fast at first: t = 0.5 gives 1 - 0.03125 = 0.96875.
            return 1.0 - u * u * u * u * u;
        }
        case Easing::ElasticEaseOut: {
            // The ends are returned as they are, since the formula gives about 1.0005 at t = 1. In
            // between it overshoots, to about 1.35 at t = 0.15.
            if (t <= 0.0 || t >= 1.0) return t;
            const double period = 0.3;
            const double s = period / 4.0;
            return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * M_PI) / period) + 1.0;
        }
    }
    return t;
}

Tween::Tween(TweenManager& mgr, NodeRef target, Setter setter, Easing easing, double begin, double finish,
             double durationSec)
    : m_mgr(&mgr), m_target(std::move(target)), m_setter(std::move(setter)), m_easing(easing), m_begin(begin),
      m_finish(finish), m_duration(durationSec) {}

void Tween::start() {
    m_startMs = m_mgr->now();
    if (Node* n = m_target.get()) m_setter(*n, m_begin);
    // A restart while running only resets the time and value; a second list entry would outlive
    // the single remove() in stop().
    if (!m_running) {
        m_running = true;
        m_mgr->add(shared_from_this());
    }
}

void Tween::stop() {
    if (!m_running) return;
    m_running = false;
    m_mgr->remove(this);
}

bool Tween::update(double nowMs) {
    Node* n = m_target.get();
    if (!n) {
        m_running = false;
        return false;
    }
    // The clock is in ms and the duration in seconds: 500 ms into 2 seconds gives 0.25. A duration
    // of zero or less ends at the first update instead of dividing by it.
    double t = m_duration <= 0 ? 1.0 : (nowMs - m_startMs) / (m_duration * 1000.0);
    if (t >= 1.0) {
        m_setter(*n, m_finish);
        // Cleared before the event, so a handler may call start() and have the tween entered anew.
        m_running = false;
        auto self = shared_from_this();
        Event e(EventType::MotionFinish);
        dispatch(e);
        return false;
    }
    m_setter(*n, m_begin + (m_finish - m_begin) * ease(m_easing, t));
    return true;
}

TweenManager::~TweenManager() {
    // A stop() on a tween that outlives the manager then returns before reaching into it.
    for (auto& t : m_running) t->m_running = false;
}

namespace {
Tween::Setter setterFor(const std::string& p) {
    if (const NodeProperty* property = nodeProperty(p)) return property->set;
    throw std::invalid_argument("no tween for property '" + p + "'");
}
}  // namespace

std::shared_ptr<Tween> TweenManager::tween(Node& target, const std::string& property, Easing easing, double begin,
                                           double finish, double durationSec) {
    auto t = std::make_shared<Tween>(*this, target.ref(), setterFor(property), easing, begin, finish, durationSec);
    t->start();
    return t;
}

std::shared_ptr<Tween> TweenManager::zoomIn(Node& target, Easing easing, double durationSec) {
    // Read before start() sets the factor to 0, or the full size would be lost.
    double sx = target.scaleX(), sy = target.scaleY();
    auto t = std::make_shared<Tween>(
        *this, target.ref(),
        [sx, sy](Node& n, double f) {
            n.setScaleX(sx * f);
            n.setScaleY(sy * f);
        },
        easing, 0.0, 1.0, durationSec);
    t->start();
    return t;
}

void TweenManager::add(const std::shared_ptr<Tween>& t) { m_running.push_back(t); }

void TweenManager::remove(Tween* t) {
    auto it = std::find_if(m_running.begin(), m_running.end(), [&](const auto& p) { return p.get() == t; });
    if (it != m_running.end()) m_running.erase(it);
}

void TweenManager::update() {
    double now = m_clock();
    // Handlers may change the running list, so a copy is walked. Tweens added meanwhile wait for
    // the next update, and those stopped meanwhile are skipped below.
    auto snapshot = m_running;
    for (auto& t : snapshot) {
        if (!t->m_running) continue;
        // Takes out the first matching entry. If a finish handler restarted the tween, that is the
        // old entry, and the new one behind it stays.
        if (!t->update(now)) remove(t.get());
    }
}

}  // namespace rt
