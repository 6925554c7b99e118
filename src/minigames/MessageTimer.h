#pragma once
// The buy and exchange messages of the two mini-games: a 10 ms timer whose
// counter falls from 100 by 5 a tick into the message's opacity.
#include <memory>
#include <string>

#include "runtime/scene/Node.h"
#include "runtime/time/Scope.h"
#include "runtime/time/Timer.h"

namespace hc {

class MessageTimer {
public:
    static constexpr int Rest = 100;
    static constexpr int Step = 5;
    static constexpr double DelayMs = 10;

    // Made anew on each entry: the counter at rest and the timer not started;
    // each tick runs under the listener key `handlerName`. The timer belongs
    // to the visit, so it ends with it.
    void create(rt::Scope& visit, rt::Scheduler& scheduler, rt::Node& message, const std::string& handlerName);
    // A start while the timer runs leaves its remaining time as it is.
    void start();
    void stop();
    // One tick: the display takes any opacity of 1 or more as fully opaque, so
    // the message shows whole until the count reaches 0, then it is gone and
    // the timer rests again.
    void tick();
    int counter() const { return m_counter; }

private:
    std::shared_ptr<rt::Timer> m_timer;
    rt::NodeRef m_message;
    int m_counter = Rest;
};

}  // namespace hc
