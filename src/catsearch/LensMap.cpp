#include "catsearch/LensMap.h"

#include <algorithm>
#include <cmath>

namespace hc {

std::shared_ptr<rt::Bitmap> makeLensPicture() {
    auto lens = std::make_shared<rt::Bitmap>(LensSize, LensSize, rt::Color{128, 128, 128, 255});
    const double radius = LensSize / 2.0;
    // The pull towards the centre is t * (1 - t^2) of the lens radius's share t;
    // it peaks at t = 1/sqrt(3), and this gain brings that peak to the full
    // channel swing, so the lens uses all of the filter's reach (about 25 px).
    // Near the centre that magnifies about 2.8 times, a cat of 40 px under the
    // lens shows about twice as wide, and the picture never folds over: the
    // pull grows more slowly than the distance everywhere.
    const double gain = 1.0 / ((1.0 / std::sqrt(3.0)) * (1.0 - 1.0 / 3.0));
    for (int y = 0; y < LensSize; ++y) {
        for (int x = 0; x < LensSize; ++x) {
            const double u = (x + 0.5 - radius) / radius;
            const double v = (y + 0.5 - radius) / radius;
            const double rho2 = u * u + v * v;
            if (rho2 >= 1.0) continue;
            // Pulling towards the centre, fading to no displacement at its rim.
            const double fade = -(1.0 - rho2) * gain;
            auto channel = [](double d) {
                return static_cast<uint8_t>(std::clamp(std::lround(128.0 + 127.0 * d), 1L, 255L));
            };
            lens->setPixel(x, y, rt::Color{channel(u * fade), channel(v * fade), 128, 255});
        }
    }
    return lens;
}

}  // namespace hc
