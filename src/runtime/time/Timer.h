#pragma once
// Timers with a delay in ms and a repeat count (0 = without end), driven by
// the scheduler from the one clock.
//
// Rules: a timer fires at its due time or at the first step after it; when
// more than one period has passed by a step it fires once per period passed,
// in time order with the other timers. A timer started inside a callback is
// due one full delay later, so it never fires in the step that started it.
// Stopping marks it: a stopped timer never fires again until started.
#include <memory>
#include <vector>

#include "runtime/events/EventDispatcher.h"

namespace rt {

class Scheduler;

class Timer : public EventDispatcher, public std::enable_shared_from_this<Timer> {
public:
    Timer(Scheduler& scheduler, double delayMs, int repeatCount);
    ~Timer() override;

    void start();   // no effect while running; the first fire comes one delay after the start
    void stop();    // keeps the count
    void reset();   // stops and sets the count back to 0
    bool running() const { return m_running; }
    int currentCount() const { return m_count; }
    int repeatCount() const { return m_repeat; }
    double delay() const { return m_delay; }

private:
    friend class Scheduler;
    void fire();

    Scheduler* m_scheduler;
    double m_delay;
    int m_repeat;
    int m_count = 0;
    bool m_running = false;
    double m_due = 0;
    unsigned long long m_order = 0;
};

class Scheduler {
public:
    explicit Scheduler(double startMs = 0) : m_now(startMs) {}
    ~Scheduler();

    std::shared_ptr<Timer> createTimer(double delayMs, int repeatCount);
    double now() const { return m_now; }
    // Fires every timer due up to `now`, in due order.
    void advance(double now);
    // Earliest due time of a running timer, or a negative value when none runs.
    double nextDue() const;

private:
    friend class Timer;
    void schedule(const std::shared_ptr<Timer>& t);
    void unschedule(Timer* t);

    double m_now;
    unsigned long long m_order = 0;
    // Running timers are held here, so a timer the game no longer keeps still fires.
    std::vector<std::shared_ptr<Timer>> m_running;
};

}  // namespace rt
