#pragma once
// The game's one source of random numbers: draws in [0, 1) from a seeded
// generator, or values queued by tests and the driver script, which come first.
#include <cstdint>
#include <deque>
#include <random>

namespace rt {

class Random {
public:
    explicit Random(uint32_t seed = std::random_device{}());

    double next();  // in [0, 1): the oldest queued value, else the generator's next
    // Queued values are kept inside [0, 1), so a scripted 1.0 cannot push a
    // caller's floor(next() * n) past its last index.
    void queue(double v);
    void seed(uint32_t s);  // restarts the generator; queued values stay queued

private:
    std::mt19937 m_gen;
    std::deque<double> m_queued;
};

}  // namespace rt
