#pragma once
// What every benchmark here needs: a steady clock in milliseconds and the median.
#include <algorithm>
#include <chrono>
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

}  // namespace hcbench
