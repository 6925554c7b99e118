#pragma once
// The desktop's own forms of the phone's outside services: the system browser
// through xdg-open, rumble on a game controller, and house adverts drawn over the stage.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Runtime.h"
#include "runtime/services/AdCover.h"
#include "runtime/services/AdService.h"
#include "runtime/services/Device.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace rt::sdl {

// Opens web addresses in the desktop's browser. The address goes to xdg-open
// as one argument, never through a shell, and only http:// and https:// pass.
class XdgBrowser : public Browser {
public:
    XdgBrowser() = default;
    ~XdgBrowser() override;
    void open(const std::string& url) override;
    // True for an http(s) address with a host and no blanks or control characters.
    static bool acceptable(const std::string& url);

private:
    // Collects the finished helper processes without waiting for any.
    void reap();
    std::vector<pid_t> m_children;
};

// Vibration on the desktop: a game controller's rumble, or any haptic device
// that can rumble; without one the device cannot vibrate.
class DesktopVibrator : public VibratorDevice {
public:
    DesktopVibrator();
    ~DesktopVibrator() override;
    bool canVibrate() override;
    void pulse(int milliseconds) override;

private:
    void close();
    bool findDevice();

    bool m_ready = false;
    _SDL_GameController* m_controller = nullptr;
    _SDL_Haptic* m_haptic = nullptr;
};

// Adverts for the game itself: an interstitial or a rewarded video is a card
// over the whole stage, on the runtime's system layer, with its own close
// control; while an interstitial shows, the app is in the background. It uses
// only the runtime's scene and timers, so it runs headless too. update() runs
// once a frame. The runtime must outlive it.
class HouseAds : public AdService {
public:
    static constexpr double PrepareMs = 1500;           // until a prepared interstitial is ready
    static constexpr double VideoArrivesMs = 1200;      // until a prepared video is received
    static constexpr double InterstitialShowMs = 4000;  // an interstitial closes itself after this
    static constexpr int VideoSeconds = 5;              // a video plays this long, then closes

    explicit HouseAds(Runtime& runtime);
    ~HouseAds() override;

    void setUnitIds(const std::string& bannerId, const std::string& interstitialId) override;
    void prepareInterstitial() override;
    bool interstitialReady() override;
    void presentInterstitial() override;
    void prepareVideo(const std::string& videoUnitId) override;
    void presentVideo() override;
    void update(double nowMs) override;

    // The card on show, or nullptr.
    Node* card() const { return m_card.get(); }

private:
    void showCard(bool video);
    void closeCard();
    std::shared_ptr<Timer> oneShot(double ms, const std::string& name, std::function<void()> fn);

    Runtime& m_runtime;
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

}  // namespace rt::sdl
