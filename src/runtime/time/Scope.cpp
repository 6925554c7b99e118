/*
 * Registers what is started through a scope and tears it down in clear(). Connections are owned by
 * the scope, while timers and tweens are held by weak pointers, so the lists do not prolong their
 * life. Both kinds of list are swept of dead entries as they fill. After clear() the lists are
 * empty and can be filled again.
 */
#include "runtime/time/Scope.h"

#include <algorithm>

namespace rt {

void Scope::add(Connection c) {
    if (!c) return;
    // A visit that wires the same control again and again (a re-armed tap
    // after each spin) leaves ended connections behind: drop them now and then.
    if (m_connections.size() >= 64 && m_connections.size() == m_connections.capacity())
        std::erase_if(m_connections, [](const Connection& k) { return !k; });
    m_connections.push_back(std::move(c));
}

void Scope::listen(EventDispatcher& target, const std::string& type, const std::string& name,
                   EventDispatcher::Handler handler) {
    add(target.listen(type, name, std::move(handler)));
}

template <class T>
void Scope::keep(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& item) {
    if (list.size() >= 16 && list.size() == list.capacity())
        std::erase_if(list, [](const std::weak_ptr<T>& w) { return w.expired(); });
    list.push_back(item);
}

std::shared_ptr<Timer> Scope::timer(Scheduler& scheduler, double delayMs, int repeatCount,
                                    const std::string& handlerName, std::function<void()> onTick) {
    auto t = scheduler.createTimer(delayMs, repeatCount);
    t->addListener(EventType::Timer, handlerName, [fn = std::move(onTick)](Event&) { fn(); });
    // Until start() puts the timer in the scheduler's list, the returned pointer is what keeps it
    // alive; a caller that drops it earlier loses the timer.
    keep(m_timers, t);
    return t;
}

std::shared_ptr<Tween> Scope::tween(TweenManager& tweens, Node& target, const std::string& property, Easing easing,
                                    double begin, double finish, double durationSec) {
    auto t = tweens.tween(target, property, easing, begin, finish, durationSec);
    keep(m_tweens, t);
    return t;
}

std::shared_ptr<Tween> Scope::zoomIn(TweenManager& tweens, Node& target, Easing easing, double durationSec) {
    auto t = tweens.zoomIn(target, easing, durationSec);
    keep(m_tweens, t);
    return t;
}

void Scope::clear() {
    // Taken out first: ending one thing may run code that touches the scope.
    auto connections = std::move(m_connections);
    auto timers = std::move(m_timers);
    auto tweens = std::move(m_tweens);
    m_connections.clear();
    m_timers.clear();
    m_tweens.clear();
    // Goes before the teardown below, so guarded callbacks reached from it do nothing. A later
    // guard() makes a new token, and callbacks wrapped before this point stay dead.
    m_alive.reset();
    for (auto& c : connections) c.disconnect();
    for (auto& w : timers)
        if (auto t = w.lock()) {
            t->stop();
            // Someone may still hold the timer and start it again; without its listeners it can no
            // longer call into the ended visit.
            t->removeAllListeners();
        }
    for (auto& w : tweens)
        if (auto t = w.lock()) {
            t->stop();
            t->removeAllListeners();
        }
}

}  // namespace rt
