/*
 * Chooses the classes behind the three service interfaces: house adverts tied to the runtime, SDL
 * rumble, and the xdg-open browser.
 */
#include "runtime/backend/sdl/DesktopStandIns.h"

#include "runtime/backend/sdl/DesktopServices.h"

namespace rt::sdl {

DesktopStandIns::DesktopStandIns(Runtime& runtime, HouseAdContent advert)
    : m_ads(std::make_unique<HouseAds>(runtime, std::move(advert))), m_vibrator(std::make_unique<DesktopVibrator>()),
      m_browser(std::make_unique<XdgBrowser>()) {}

DesktopStandIns::~DesktopStandIns() = default;

}  // namespace rt::sdl
