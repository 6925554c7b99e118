#pragma once
// Driver scripts for the cat search: the way from the menu, finds with their
// next draw scripted, and reading the answers back in order.
#include <cstdio>
#include <string>
#include <vector>

#include "DriverRun.h"

namespace hctest {

struct CatScript {
    std::string text;

    CatScript& run(const std::string& command) {
        text += command + "\n";
        return *this;
    }
    // The menu is usable once its start timer has run; then into the cat search.
    CatScript& toCatSearch() { return run("advance 1600").run("tap igrap").run("tap igra/kot1"); }
    // The next draw lands on place `place` (1..54).
    CatScript& draw(int place) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "random %.6f", (place - 0.5) / 54.0);
        return run(buf);
    }
    CatScript& start(bool english, int firstPlace) { return draw(firstPlace).run(english ? "tap zzzz" : "tap zzz"); }
    // Finds place `place`; the next cat is place `next`.
    CatScript& find(int place, int next) { return draw(next).run("tap qwer/q" + std::to_string(place) + "/qq"); }
    // A tap on the picture where no cat is and no panel lies.
    CatScript& miss() { return run("tapxy 120 500"); }
    // What the services were asked since the last mark, then a mark: the find count.
    CatScript& mark() { return run("calls").run("get na text"); }
};

// The answer lines after the first line equal to `from`, up to the next line starting with `until`.
inline std::vector<std::string> between(const DriverResult& r, const std::string& from, const std::string& until) {
    std::vector<std::string> out;
    bool in = false;
    for (const auto& l : r.lines) {
        if (!in) {
            in = l == from;
            continue;
        }
        if (l.rfind(until, 0) == 0) break;
        out.push_back(l);
    }
    return out;
}

inline bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

// The find count's mark as the driver prints it.
inline std::string foundMark(int n) {
    return "na text \"" + std::to_string(n) + "\"";
}

}  // namespace hctest
