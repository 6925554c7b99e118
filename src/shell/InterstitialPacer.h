#pragma once
// Interstitial pacing: the fifth event asks for an advert, the sixth shows it
// when it is ready and starts the count again.
#include "runtime/services/AdService.h"

namespace hc {

inline void paceInterstitial(int& counter, rt::AdService& ads) {
    ++counter;
    if (counter == 5) ads.prepareInterstitial();
    if (counter == 6) {
        counter = 0;
        if (ads.interstitialReady()) ads.presentInterstitial();
    }
}

}  // namespace hc
