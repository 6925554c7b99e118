#include "runtime/backend/sdl/DesktopStandIns.h"

namespace rt::sdl {

namespace {
// Until the house adverts and the desktop services land: nothing shows, nothing vibrates.
class QuietAds : public AdService {
public:
    void setUnitIds(const std::string&, const std::string&) override {}
    void prepareInterstitial() override {}
    bool interstitialReady() override { return false; }
    void presentInterstitial() override {}
    void prepareVideo(const std::string&) override {}
    void presentVideo() override {}
};
class NoVibrator : public VibratorDevice {
public:
    bool canVibrate() override { return false; }
    void pulse(int) override {}
};
class NoBrowser : public Browser {
public:
    void open(const std::string&) override {}
};
}  // namespace

DesktopStandIns::DesktopStandIns(Runtime&)
    : m_ads(std::make_unique<QuietAds>()), m_vibrator(std::make_unique<NoVibrator>()),
      m_browser(std::make_unique<NoBrowser>()) {}

DesktopStandIns::~DesktopStandIns() = default;

}  // namespace rt::sdl
