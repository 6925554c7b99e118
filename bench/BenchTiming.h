#pragma once
// What every benchmark here needs: a steady clock in milliseconds, the median, and
// the median, 99th percentile and maximum of a run printed together.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace hcbench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Spread {
    double median = 0, p99 = 0, max = 0;
};

inline Spread spread(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
    s.max = v.back();
    return s;
}

// "median 0.412 ms, p99 0.900 ms, max 1.204 ms" after a label.
inline void printSpread(const char* label, const std::vector<double>& times) {
    const Spread s = spread(times);
    std::printf("%s: median %.3f ms, p99 %.3f ms, max %.3f ms\n", label, s.median, s.p99, s.max);
}

// How frames are timed: back to back, or paced with a pause between them as the real
// loop sleeps between frames (caches and clocks cool down in the pause).
enum class Pace { BackToBack, Paced };
inline const char* paceName(Pace p) { return p == Pace::Paced ? "paced" : "back to back"; }
inline void pauseFor(Pace p, double periodMs, double spentMs) {
    if (p == Pace::Paced && spentMs < periodMs)
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(periodMs - spentMs));
}

}  // namespace hcbench
