#pragma once
// The game's own adverts, drawn by the runtime over the stage.
#include <functional>
#include <memory>
#include <string>

#include "runtime/Runtime.h"
#include "runtime/services/AdCover.h"
#include "runtime/services/AdService.h"

namespace rt {

// What the advert card says; the game gives it, the runtime lays it out.
struct HouseAdContent {
    std::string title;      // on the card's band
    std::string badge;      // large, on the round badge
    std::string text;       // the card's body
    std::string button;     // on its button
    std::string countdown;  // before a video's seconds left, e.g. "Ad · "
};

// Adverts for the game itself, where no advertising network serves the game
// (the desktop): an interstitial or a rewarded video is a card over the whole
// stage, on the runtime's system layer, with its own close control; while an
// interstitial shows, the app is in the background. It uses only the runtime's
// scene and timers, so it runs headless too. update() runs once a frame. The
// runtime must outlive it.
class HouseAds : public AdService {
public:
    static constexpr double PrepareMs = 1500;           // until a prepared interstitial is ready
    static constexpr double VideoArrivesMs = 1200;      // until a prepared video is received
    static constexpr double InterstitialShowMs = 4000;  // an interstitial closes itself after this
    static constexpr int VideoSeconds = 5;              // a video plays this long, then closes

    HouseAds(Runtime& runtime, HouseAdContent content);
    ~HouseAds() override;

    void setUnitIds(const std::string& bannerId, const std::string& interstitialId) override;
    void prepareInterstitial() override;
    bool interstitialReady() override;
    void presentInterstitial() override;
    void prepareVideo(const std::string& videoUnitId) override;
    void presentVideo() override;
    void update(double nowMs) override;
    // Its own clock runs on the runtime's timers; an update only settles the cover.
    bool idle() const override { return m_cover.settled(); }

    // The card on show, or nullptr.
    Node* card() const { return m_card.get(); }

private:
    void showCard(bool video);
    void closeCard();
    std::string countdownText() const;
    std::shared_ptr<Timer> oneShot(double ms, const std::string& name, std::function<void()> fn);

    Runtime& m_runtime;
    HouseAdContent m_content;
    bool m_ready = false;
    bool m_videoReceived = false;
    int m_secondsLeft = 0;
    std::shared_ptr<Timer> m_prepareTimer;
    std::shared_ptr<Timer> m_videoTimer;
    std::shared_ptr<Timer> m_closeTimer;
    std::shared_ptr<Timer> m_countdown;
    NodeRef m_card;
    NodeRef m_countdownText;
    AdCover m_cover;
};

}  // namespace rt
