/*
 * Writes advertising requests to the call log as text and keeps a ready flag, a cover and a count
 * of videos to answer from. Received videos reach the game as events raised in update().
 */
#include "runtime/backend/headless/Fakes.h"

namespace rt {

void RecordingAds::setUnitIds(const std::string& bannerId, const std::string& interstitialId) {
    m_log.record("ad setUnitIds " + bannerId + " " + interstitialId);
}

void RecordingAds::prepareInterstitial() { m_log.record("ad prepareInterstitial"); }

bool RecordingAds::interstitialReady() {
    m_log.record(std::string("ad interstitialReady ") + (m_ready ? "yes" : "no"));
    return m_ready;
}

void RecordingAds::presentInterstitial() {
    m_log.record("ad presentInterstitial");
    m_cover.setShown(true);
}

void RecordingAds::prepareVideo(const std::string& videoUnitId) { m_log.record("ad prepareVideo " + videoUnitId); }

void RecordingAds::presentVideo() { m_log.record("ad presentVideo"); }

void RecordingAds::update(double) {
    m_cover.update();
    // The count drops before the dispatch, so a handler that calls sendVideo() gets its event
    // within this same loop.
    while (m_pendingVideos > 0) {
        --m_pendingVideos;
        Event e(EventType::VideoReceived);
        dispatch(e);
    }
}

}  // namespace rt
