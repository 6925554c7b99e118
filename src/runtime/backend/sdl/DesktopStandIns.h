#pragma once
// The desktop's stand-ins for the phone's advertising, vibration and browser
// services, gathered so the desktop app makes them in one place.
#include <memory>

#include "runtime/Runtime.h"
#include "runtime/services/AdService.h"
#include "runtime/services/Device.h"
#include "runtime/services/HouseAds.h"

namespace rt::sdl {

class DesktopStandIns {
public:
    // The house adverts say what `advert` gives.
    DesktopStandIns(Runtime& runtime, HouseAdContent advert);
    ~DesktopStandIns();
    AdService& ads() { return *m_ads; }
    VibratorDevice& vibrator() { return *m_vibrator; }
    Browser& browser() { return *m_browser; }

private:
    std::unique_ptr<AdService> m_ads;
    std::unique_ptr<VibratorDevice> m_vibrator;
    std::unique_ptr<Browser> m_browser;
};

}  // namespace rt::sdl
