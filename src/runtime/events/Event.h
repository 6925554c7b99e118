#pragma once
// Events that travel through the runtime: one base with the dispatch fields,
// small derived kinds for the payloads that need more.
#include <string>

namespace rt {

class EventDispatcher;

namespace EventType {
inline constexpr const char* Tap = "tap";
inline constexpr const char* EnterFrame = "enterFrame";
// Sent in every frame that runs, just before EnterFrame, to the same objects; but
// unlike EnterFrame it is never a reason for a frame to run. For bookkeeping that
// needs to see the frames that happen, not to make them happen.
inline constexpr const char* FrameSeen = "frameSeen";
inline constexpr const char* Activate = "activate";
inline constexpr const char* Deactivate = "deactivate";
inline constexpr const char* Timer = "timer";
inline constexpr const char* TimerComplete = "timerComplete";
inline constexpr const char* MotionFinish = "motionFinish";
inline constexpr const char* Progress = "progress";
inline constexpr const char* Complete = "complete";
inline constexpr const char* IoError = "ioError";
inline constexpr const char* Status = "status";
inline constexpr const char* LocationChange = "locationChange";
}  // namespace EventType

class Event {
public:
    explicit Event(std::string type) : m_type(std::move(type)) {}
    virtual ~Event() = default;

    const std::string& type() const { return m_type; }
    // The object the event was first delivered to (for a tap: the deepest hit).
    EventDispatcher* target() const { return m_target; }
    // The object whose listeners run now.
    EventDispatcher* currentTarget() const { return m_currentTarget; }
    void stopPropagation() { m_stopped = true; }
    bool propagationStopped() const { return m_stopped; }

    void setTarget(EventDispatcher* t) { m_target = t; }
    void setCurrentTarget(EventDispatcher* t) { m_currentTarget = t; }

private:
    std::string m_type;
    EventDispatcher* m_target = nullptr;
    EventDispatcher* m_currentTarget = nullptr;
    bool m_stopped = false;
};

struct Point {
    double x = 0;
    double y = 0;
};

class TapEvent : public Event {
public:
    explicit TapEvent(Point stagePoint) : Event(EventType::Tap), m_point(stagePoint) {}
    Point stagePoint() const { return m_point; }

private:
    Point m_point;
};

class ProgressEvent : public Event {
public:
    ProgressEvent(std::string type, long long loaded, long long total)
        : Event(std::move(type)), bytesLoaded(loaded), bytesTotal(total) {}
    long long bytesLoaded;
    long long bytesTotal;  // 0 when the server gave no size
};

// A native extension's status report (code and level text).
class StatusEvent : public Event {
public:
    StatusEvent(std::string code, std::string level)
        : Event(EventType::Status), code(std::move(code)), level(std::move(level)) {}
    std::string code;
    std::string level;
};

class LocationEvent : public Event {
public:
    explicit LocationEvent(std::string location)
        : Event(EventType::LocationChange), location(std::move(location)) {}
    std::string location;
};

}  // namespace rt
