#include "runtime/backend/sdl/DesktopStandIns.h"

#include "runtime/backend/sdl/DesktopServices.h"

namespace rt::sdl {

DesktopStandIns::DesktopStandIns(Runtime& runtime)
    : m_ads(std::make_unique<HouseAds>(runtime)), m_vibrator(std::make_unique<DesktopVibrator>()),
      m_browser(std::make_unique<XdgBrowser>()) {}

DesktopStandIns::~DesktopStandIns() = default;

}  // namespace rt::sdl
