// The desktop game in a real window under a virtual X display: the menu shows
// with its art and its Russian text. Skipped where no Xvfb is installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "DriverRun.h"
#include "runtime/gfx/ImageIO.h"

extern char** environ;

namespace {

bool onPath(const std::string& tool) {
    std::string cmd = "command -v " + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

}  // namespace

TEST(DesktopWindow, ShowsTheMenuUnderAVirtualDisplay) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "no Xvfb here";
    hctest::TempDir dir;
    const std::string display = ":" + std::to_string(70 + getpid() % 200);
    pid_t xvfb = 0;
    std::string displayArg = display;
    char* xargs[] = {const_cast<char*>("Xvfb"), displayArg.data(), const_cast<char*>("-screen"),
                     const_cast<char*>("0"),    const_cast<char*>("1280x720x24"), const_cast<char*>("-nolisten"),
                     const_cast<char*>("tcp"),  nullptr};
    ASSERT_EQ(posix_spawnp(&xvfb, "Xvfb", nullptr, nullptr, xargs, environ), 0);
    // The display is up once its socket exists; a loaded machine may take a while.
    const auto socket = std::filesystem::path("/tmp/.X11-unix") / ("X" + display.substr(1));
    for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    auto shot = dir.path() / "window.png";
    std::string cmd = "DISPLAY=" + display + " SDL_AUDIODRIVER=dummy '" + HC_DESKTOP_PATH + "' --data '" +
                      (dir.path() / "data").string() + "' --screenshot-after 2500 '" + shot.string() +
                      "' >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    ASSERT_EQ(rc, 0);

    auto picture = rt::loadImageFile(shot.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1280);
    EXPECT_EQ(picture->height(), 720);
    // A drawn menu, not an empty window: many colours across the picture.
    std::set<uint32_t> colours;
    for (int y = 0; y < picture->height(); y += 9)
        for (int x = 0; x < picture->width(); x += 9) {
            rt::Color c = picture->pixel(x, y);
            colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    EXPECT_GT(colours.size(), 40u);

    // The window shows the same stage as the headless game draws, scaled to the display.
    hctest::TempDir other;
    auto headlessShot = other.path() / "stage.png";
    hctest::runDriver("advance 2500\nscreenshot " + headlessShot.string() + "\n", other.path());
    auto stage = rt::loadImageFile(headlessShot.string());
    ASSERT_TRUE(stage);
    int close = 0, total = 0;
    for (int y = 10; y < 540; y += 20)
        for (int x = 10; x < 960; x += 20) {
            rt::Color a = stage->pixel(x, y);
            rt::Color b = picture->pixel(x * 1280 / 960, y * 720 / 540);
            ++total;
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60) ++close;
        }
    EXPECT_GT(close, total * 8 / 10);
}
