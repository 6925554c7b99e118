#pragma once
// The game's own words on the desktop: the window's title and the house
// advert that stands in for an advertising network there.
#include "runtime/services/HouseAds.h"

namespace hc {

inline constexpr const char* WindowTitle = "Найди котиков";

rt::HouseAdContent houseAdvert();

}  // namespace hc
