#pragma once
// The advertising service, one for the run: interstitials (prepare, ready
// test, show) and rewarded videos (prepare, show, and the event that a video
// was received).
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace rt {

namespace EventType {
inline constexpr const char* VideoReceived = "videoReceived";
}

class AdService : public EventDispatcher {
public:
    virtual void setUnitIds(const std::string& bannerId, const std::string& interstitialId) = 0;
    virtual void prepareInterstitial() = 0;
    virtual bool interstitialReady() = 0;
    virtual void presentInterstitial() = 0;
    virtual void prepareVideo(const std::string& videoUnitId) = 0;
    virtual void presentVideo() = 0;
    // Called once a frame by the runtime, so a service's events arrive in turn.
    virtual void update(double /*nowMs*/) {}
    // True when the next update would do nothing. A service that cannot tell
    // says no, so its updates keep coming every frame.
    virtual bool idle() const { return false; }
};

}  // namespace rt
