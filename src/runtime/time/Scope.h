#pragma once
// Everything one visit of a screen set going, held in one place: listener
// connections, timers and tweens. Clearing the scope (or destroying it) ends
// them all, so no handler that captured the visit's owner runs after it.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/events/Connection.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/time/Timer.h"
#include "runtime/time/Tween.h"

namespace rt {

class Scope {
public:
    Scope() = default;
    ~Scope() { clear(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // Keeps `c` until the scope ends.
    void add(Connection c);
    // A named listener for the scope's life; a name already listening on
    // `target` adds nothing (and that listener keeps its own owner).
    void listen(EventDispatcher& target, const std::string& type, const std::string& name,
                EventDispatcher::Handler handler);
    // A timer, not started, whose ticks run `onTick` under the listener name
    // `handlerName`. The scheduler keeps it alive while it runs; when the scope
    // ends it is stopped and its listeners dropped, so it never fires again.
    std::shared_ptr<Timer> timer(Scheduler& scheduler, double delayMs, int repeatCount,
                                 const std::string& handlerName, std::function<void()> onTick);
    // A tween (it starts at once), stopped when the scope ends.
    std::shared_ptr<Tween> tween(TweenManager& tweens, Node& target, const std::string& property, Easing easing,
                                 double begin, double finish, double durationSec);
    std::shared_ptr<Tween> zoomIn(TweenManager& tweens, Node& target, Easing easing, double durationSec);

    // Wraps a callback for something that may answer after the scope ended (a
    // request, a bridge's answer): once the scope has ended it does nothing.
    template <class F>
    auto guard(F f) {
        if (!m_alive) m_alive = std::make_shared<char>(0);
        return [alive = std::weak_ptr<char>(m_alive), f = std::move(f)](auto&&... args) {
            if (alive.lock()) f(std::forward<decltype(args)>(args)...);
        };
    }

    // Ends everything the scope holds; it can then serve the next visit.
    void clear();

private:
    template <class T>
    static void keep(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& item);

    std::vector<Connection> m_connections;
    std::vector<std::weak_ptr<Timer>> m_timers;
    std::vector<std::weak_ptr<Tween>> m_tweens;
    std::shared_ptr<char> m_alive;
};

}  // namespace rt
