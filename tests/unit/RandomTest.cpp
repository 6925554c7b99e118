/*
 * Checks a seeded generator that can be given scripted values to hand out first. `next()` empties
 * the queue in order and only then draws from the generator, so a second generator with the same
 * seed serves as the expected sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/core/Random.h"

namespace {
std::vector<double> draw(rt::Random& r, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next());
    return out;
}
}  // namespace

TEST(Random, QueuedValuesComeFirstThenTheGeneratorGoesOnUntouched) {
    rt::Random plain(42);
    const std::vector<double> expected = draw(plain, 3);

    rt::Random scripted(42);
    scripted.queue(0.25);
    scripted.queue(0.0);
    EXPECT_EQ(scripted.next(), 0.25);
    EXPECT_EQ(scripted.next(), 0.0);
    // Queued draws did not use up the generator's sequence.
    EXPECT_EQ(draw(scripted, 3), expected);
}

TEST(Random, SeedRestartsTheSequenceButKeepsTheQueue) {
    rt::Random r(7);
    const std::vector<double> first = draw(r, 5);
    r.queue(0.5);
    // Seeding with a value still queued: 0.5 comes out first, then the sequence from its start.
    r.seed(7);
    EXPECT_EQ(r.next(), 0.5);
    EXPECT_EQ(draw(r, 5), first);
    r.seed(8);
    EXPECT_NE(draw(r, 5), first);
}

TEST(Random, DrawsStayInsideTheUnitInterval) {
    rt::Random r(1);
    for (double v : draw(r, 100000)) {
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
}

TEST(Random, QueuedValuesOutsideTheIntervalAreKeptInside) {
    std::vector<std::string> log;
    // The sink refers to the local `log`, so the previous one has to go back before the test ends.
    rt::LogSink previous = rt::setLogSink([&](const std::string& line) { log.push_back(line); });
    rt::Random r(1);
    const double cases[] = {1.0, 2.5, -0.1, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    for (double v : cases) r.queue(v);
    r.queue(0.999);
    // The largest double below 1. Values of 1 or more, infinity included, become this; negative
    // ones and NaN become 0. Each of the five corrections is logged, while 0.999 passes without a
    // line.
    const double max = std::nextafter(1.0, 0.0);
    EXPECT_EQ(draw(r, 6), (std::vector<double>{max, max, 0.0, 0.0, max, 0.999}));
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(std::floor(max * 54), 53.0);  // the reason: an index drawn from it stays in range
    rt::setLogSink(previous);
}
