// The real game through the headless driver, asked after each step whether its
// next frame can change anything: screens at rest (the menu after its intro, help,
// the wheel) leave the loop asleep until input, while the menu's intro, the
// clicker's tree, the wheel's spin and the loupe following the pointer want every
// frame, and the cat search's counters wake it for their timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverRun.h"

namespace {

struct Step {
    const char* what;
    std::vector<std::string> commands;
    const char* wake;  // the start of the driver's answer
};

TEST(RestingScreens, SleepUntilInputWhileMovingOnesWakeForFramesOrTimers) {
    const std::vector<Step> steps = {
        {"the menu's intro", {"store-set /localhost nal int 3", "start"}, "next-wake frame"},
        {"the menu at rest", {"advance 1600"}, "next-wake input"},
        {"help at rest", {"tap faq", "advance 500"}, "next-wake input"},
        {"help's next page", {"tap pru", "advance 500"}, "next-wake input"},
        {"the menu's intro again", {"tap nazads"}, "next-wake frame"},
        {"the menu at rest again", {"advance 1600"}, "next-wake input"},
        {"the clicker", {"tap kfy", "tap mini/pkm", "advance 500"}, "next-wake frame"},
        {"the clicker later", {"advance 5000"}, "next-wake frame"},
        {"the menu after the clicker", {"tap naz", "advance 1600"}, "next-wake input"},
        {"the wheel at rest", {"tap kfy", "tap mini/kf", "advance 1000"}, "next-wake input"},
        {"the wheel spinning", {"random 0.25", "random 0.5", "tap mcc", "advance 100"}, "next-wake frame"},
        {"the wheel stopped", {"advance 15000"}, "next-wake input"},
        {"the menu after the wheel", {"tap nazad", "advance 1600"}, "next-wake input"},
        {"the cat search counting",
         {"tap igrap", "tap igra/kot1", "random 0.01", "tap zzz", "advance 500"},
         "next-wake timer "},
        {"the loupe following the pointer", {"tap men", "tap mep/lupa", "pointer 480 260", "advance 100"},
         "next-wake frame"},
    };
    std::string script;
    for (const Step& s : steps) {
        for (const std::string& c : s.commands) script += c + "\n";
        script += "next-wake\n";
    }
    hctest::TempDir dir;
    const hctest::DriverResult r = hctest::runDriver(script, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.lineStarting("error");
    ASSERT_EQ(r.lines.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(r.lines[i].rfind(steps[i].wake, 0), 0u) << steps[i].what << ": " << r.lines[i];
}

}  // namespace
