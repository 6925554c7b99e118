#pragma once
// Recording stand-ins for the outside services in the headless backend: each
// call becomes a line of the call log, and a script says what they answer.
#include <string>

#include "runtime/core/CallLog.h"
#include "runtime/services/AdCover.h"
#include "runtime/services/AdService.h"
#include "runtime/services/Device.h"

namespace rt {

class RecordingAds : public AdService {
public:
    explicit RecordingAds(CallLog& log) : m_log(log) {}
    void setUnitIds(const std::string& bannerId, const std::string& interstitialId) override;
    void prepareInterstitial() override;
    bool interstitialReady() override;
    void presentInterstitial() override;
    void prepareVideo(const std::string& videoUnitId) override;
    void presentVideo() override;
    void update(double nowMs) override;
    bool idle() const override { return m_cover.settled() && m_pendingVideos == 0; }

    void setReady(bool ready) { m_ready = ready; }
    // With a stage, a presented interstitial covers the game as a phone's does
    // until closeInterstitial(); without one it is only recorded.
    void coverStage(Stage* stage) { m_cover.setStage(stage); }
    void closeInterstitial() { m_cover.setShown(false); }
    bool interstitialShown() const { return m_cover.shown(); }
    // The service reports a received video on its next update.
    void sendVideo() { ++m_pendingVideos; }

private:
    CallLog& m_log;
    bool m_ready = false;
    int m_pendingVideos = 0;
    AdCover m_cover;
};

class RecordingVibrator : public VibratorDevice {
public:
    explicit RecordingVibrator(CallLog& log) : m_log(log) {}
    bool canVibrate() override { return m_can; }
    void pulse(int milliseconds) override { m_log.record("vibrate " + std::to_string(milliseconds)); }
    void setCanVibrate(bool can) { m_can = can; }

private:
    CallLog& m_log;
    bool m_can = true;
};

class RecordingBrowser : public Browser {
public:
    explicit RecordingBrowser(CallLog& log) : m_log(log) {}
    void open(const std::string& url) override { m_log.record("browser open " + url); }

private:
    CallLog& m_log;
};

}  // namespace rt
