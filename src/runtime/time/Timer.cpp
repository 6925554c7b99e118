/*
 * Runs timers on a clock that moves only inside advance(). start() sets the due time from that
 * clock and enters the timer in the running list. advance() then picks the earliest due timer
 * again and again, and fire() moves it on or takes it out before calling its listeners.
 */
#include "runtime/time/Timer.h"

#include <algorithm>

namespace rt {

// A delay below 1 becomes 1: with 0 the due time of an endless timer would never pass `now`, and
// advance() would not return.
Timer::Timer(Scheduler& scheduler, double delayMs, int repeatCount)
    : m_scheduler(&scheduler), m_delay(delayMs < 1 ? 1 : delayMs), m_repeat(repeatCount < 0 ? 0 : repeatCount) {}

Timer::~Timer() = default;

void Timer::start() {
    if (m_running || !m_scheduler) return;
    // Only a finished timer counts from 0 again. One with 3 repeats, stopped after 2, fires once
    // more.
    if (m_repeat > 0 && m_count >= m_repeat) m_count = 0;
    m_running = true;
    m_due = m_scheduler->now() + m_delay;
    m_scheduler->schedule(shared_from_this());
}

void Timer::stop() {
    if (!m_running) return;
    m_running = false;
    if (m_scheduler) m_scheduler->unschedule(this);
}

void Timer::reset() {
    stop();
    m_count = 0;
}

void Timer::fire() {
    ++m_count;
    bool last = m_repeat > 0 && m_count >= m_repeat;
    if (last) stop();
    else m_due += m_delay;
    // Keep ourselves alive while handlers run: one may drop the game's last reference.
    auto self = shared_from_this();
    Event e(EventType::Timer);
    dispatch(e);
    if (last) {
        Event done(EventType::TimerComplete);
        dispatch(done);
    }
}

Scheduler::~Scheduler() {
    for (auto& t : m_running) {
        t->m_running = false;
        t->m_scheduler = nullptr;
    }
}

std::shared_ptr<Timer> Scheduler::createTimer(double delayMs, int repeatCount) {
    return std::make_shared<Timer>(*this, delayMs, repeatCount);
}

void Scheduler::schedule(const std::shared_ptr<Timer>& t) {
    t->m_order = ++m_order;
    m_running.push_back(t);
}

void Scheduler::unschedule(Timer* t) {
    auto it = std::find_if(m_running.begin(), m_running.end(), [&](const auto& p) { return p.get() == t; });
    if (it != m_running.end()) m_running.erase(it);
}

double Scheduler::nextDue() const {
    double best = -1;
    for (const auto& t : m_running)
        if (best < 0 || t->m_due < best) best = t->m_due;
    return best;
}

void Scheduler::advance(double now) {
    for (;;) {
        std::shared_ptr<Timer> next;
        // Searched afresh on each pass, because handlers may start or stop timers. Equal due times
        // go in order of starting.
        for (const auto& t : m_running) {
            if (t->m_due > now) continue;
            if (!next || t->m_due < next->m_due || (t->m_due == next->m_due && t->m_order < next->m_order)) next = t;
        }
        if (!next) break;
        // Handlers see the time the timer was due, so chains of timers keep their spacing.
        m_now = std::max(m_now, next->m_due);
        next->fire();
    }
    m_now = std::max(m_now, now);
}

}  // namespace rt
