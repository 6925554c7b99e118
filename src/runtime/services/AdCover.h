#pragma once
// An advert laid over the whole game puts the app in the background while it
// shows, as a phone's interstitial does: the game is deactivated once the
// advert covers it and activated once it is gone. Both come on the service's
// next update, never inside the game's own call that showed the advert.
#include "runtime/scene/Stage.h"

namespace rt {

class AdCover {
public:
    explicit AdCover(Stage* stage = nullptr) : m_stage(stage) {}
    void setStage(Stage* stage) {
        // A stage let go while covered is given its foreground back.
        if (m_stage && m_covering) m_stage->leaveBackground();
        m_covering = false;
        m_stage = stage;
    }
    void setShown(bool shown) { m_shown = shown; }
    bool shown() const { return m_shown; }
    // The game's foreground already matches the advert: an update does nothing.
    bool settled() const { return !m_stage || m_shown == m_covering; }
    // Once a frame: brings the game's foreground in line with the advert.
    void update() {
        if (!m_stage || m_shown == m_covering) return;
        m_covering = m_shown;
        m_covering ? m_stage->enterBackground() : m_stage->leaveBackground();
    }

private:
    Stage* m_stage;
    bool m_shown = false;
    bool m_covering = false;
};

}  // namespace rt
