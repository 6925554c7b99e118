/*
 * Serves queued values in order before drawing from the generator, which does not advance while
 * the queue supplies values.
 */
#include "runtime/core/Random.h"

#include <cmath>
#include <string>

#include "runtime/core/Log.h"

namespace rt {

Random::Random(uint32_t seed) : m_gen(seed) {}

double Random::next() {
    if (!m_queued.empty()) {
        double v = m_queued.front();
        m_queued.pop_front();
        return v;
    }
    // 53 random bits over 2^53: always below 1, unlike some library
    // distributions that can round up to 1.0.
    uint64_t a = m_gen() >> 5;
    // 27 bits in a and 26 here make 53, the precision of a double, so the division is exact.
    uint64_t b = m_gen() >> 6;
    return static_cast<double>((a << 26) | b) / 9007199254740992.0;
}

void Random::queue(double v) {
    double kept = v;
    if (std::isnan(v) || v < 0.0) {
        kept = 0.0;
    } else if (v >= 1.0) {
        // The largest double below 1.
        kept = std::nextafter(1.0, 0.0);
    }
    // NaN equals nothing, itself included, so it is logged too.
    if (kept != v) logLine("random: queued value " + std::to_string(v) + " is outside [0, 1); using " +
                           std::to_string(kept));
    m_queued.push_back(kept);
}

void Random::seed(uint32_t s) { m_gen.seed(s); }

}  // namespace rt
