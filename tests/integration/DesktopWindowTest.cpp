// The desktop game in a real window under a virtual X display, with and
// without a window manager: the game starts whatever GL the display offers,
// the menu shows with its art and its Russian text,
// full screen shows the whole stage letterboxed, F11 switches to a window and
// the player's choice holds, and every way of ending the game ends it cleanly.
// Skipped where no Xvfb (or, for the window manager's cases, no openbox and
// xdotool) is installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include <fstream>
#include <nlohmann/json.hpp>

#include "../support/LoopbackServer.h"
#include "DriverRun.h"
#include "runtime/gfx/ImageIO.h"
#include "runtime/store/StoreManager.h"

extern char** environ;

namespace {

bool onPath(const std::string& tool) {
    std::string cmd = "command -v " + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

pid_t spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0].c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// An X display of its own for one test, optionally with a window manager on it.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height, bool windowManager, const std::vector<std::string>& serverArgs = {})
        : m_width(width), m_height(height) {
        // Xvfb picks a free display itself and writes its number down the pipe
        // once it takes clients, so parallel runs never share a display.
        int fds[2];
        if (pipe(fds) != 0) return;
        std::vector<std::string> server = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                           std::to_string(width) + "x" + std::to_string(height) + "x24",
                                           "-nolisten", "tcp"};
        server.insert(server.end(), serverArgs.begin(), serverArgs.end());
        m_server = spawn(server);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (m_server > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        m_name = ":" + number;
        if (windowManager) {
            m_manager = spawn({"openbox"}, {"DISPLAY=" + m_name});
            // Openbox marks the root once it manages the display.
            for (int i = 0; i < 100 && run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") ==
                                           std::string::npos;
                 ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~VirtualDisplay() {
        stop(m_manager);
        stop(m_server);
    }
    const std::string& name() const { return m_name; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // A command's standard output, run against this display.
    std::string run(const std::string& command) const {
        std::string cmd = "DISPLAY=" + m_name + " " + command + " 2>/dev/null";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p)) out += buf;
            pclose(p);
        }
        return out;
    }

private:
    std::string m_name;
    int m_width, m_height;
    pid_t m_server = -1;
    pid_t m_manager = -1;
};

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Geometry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Geometry& g) {
    return os << g.w << "x" << g.h << "+" << g.x << "+" << g.y;
}

// The game's own window on the display, found by the process that owns it.
class DesktopGame {
public:
    DesktopGame(const VirtualDisplay& display, const std::filesystem::path& data, std::vector<std::string> args = {})
        : m_display(display) {
        std::vector<std::string> argv = {HC_DESKTOP_PATH, "--data", data.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        m_pid = spawn(argv, {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"});
        for (int i = 0; i < 200 && !findWindow(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~DesktopGame() {
        if (m_pid > 0) stop(m_pid);
    }
    bool hasWindow() const { return !m_window.empty(); }
    pid_t pid() const { return m_pid; }

    // Where the window lies on the display, as the X server has it.
    Geometry geometry() {
        std::string out = m_display.run("xdotool getwindowgeometry " + m_window);
        // SDL may make its window anew while it starts (for its renderer): look again.
        if (out.empty() && findWindow()) out = m_display.run("xdotool getwindowgeometry " + m_window);
        Geometry g;
        std::sscanf(out.c_str() + std::min(out.find("Position:"), out.size()), "Position: %d,%d", &g.x, &g.y);
        std::sscanf(out.c_str() + std::min(out.find("Geometry:"), out.size()), "Geometry: %dx%d", &g.w, &g.h);
        return g;
    }
    // Waits up to a few seconds for the window to take this place.
    bool reaches(const Geometry& wanted) {
        return becomes([&](const Geometry& g) { return g == wanted; });
    }
    // Waits up to a few seconds for a window of the stage's own size.
    bool becomesAWindow() {
        return becomes([](const Geometry& g) { return g.w == 960 && g.h == 540; });
    }
    bool becomes(const std::function<bool(const Geometry&)>& test) {
        for (int i = 0; i < 200; ++i) {
            if (test(geometry())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void place(int x, int y, int width, int height) const {
        m_display.run("xdotool windowsize " + m_window + " " + std::to_string(width) + " " + std::to_string(height));
        m_display.run("xdotool windowmove " + m_window + " " + std::to_string(x) + " " + std::to_string(y));
    }
    // Keys as the keyboard sends them to the focused window (the game's own:
    // under openbox it has the focus, without a window manager it lies under
    // the pointer). Sent events instead would lose Alt whenever a change of
    // focus makes SDL read the keyboard's real state again.
    void key(const std::string& keys) const { m_display.run("xdotool key " + keys); }
    // A click at a point of the window.
    void click(int x, int y) const {
        m_display.run("xdotool mousemove --window " + m_window + " " + std::to_string(x) + " " + std::to_string(y) +
                      " click 1");
    }
    // The exit code once the game has ended by itself within a few seconds, or nothing.
    std::optional<int> ended() {
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::optional<int>(-1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

private:
    // The game's shown window; false while it has none.
    bool findWindow() {
        std::istringstream found(m_display.run("xdotool search --onlyvisible --pid " + std::to_string(m_pid)));
        std::string id;
        found >> id;
        if (!id.empty()) m_window = id;
        return !id.empty();
    }

    const VirtualDisplay& m_display;
    pid_t m_pid = -1;
    std::string m_window;
};

bool windowManagerTools() { return onPath("Xvfb") && onPath("openbox") && onPath("xdotool") && onPath("xprop"); }

// Many colours across the picture: a drawn stage, not an empty window.
size_t colourCount(const rt::Bitmap& picture, int x0, int y0, int x1, int y1) {
    std::set<uint32_t> colours;
    for (int y = y0; y < y1; y += 9)
        for (int x = x0; x < x1; x += 9) {
            rt::Color c = picture.pixel(x, y);
            colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    return colours.size();
}

// The share of sampled stage points that the window shows in the same colour
// as the headless game draws, with the stage laid into `area` of the window.
double sameStage(const rt::Bitmap& stage, const rt::Bitmap& window, const Geometry& area) {
    int close = 0, total = 0;
    for (int y = 10; y < 540; y += 20)
        for (int x = 10; x < 960; x += 20) {
            rt::Color a = stage.pixel(x, y);
            rt::Color b = window.pixel(area.x + x * area.w / 960, area.y + y * area.h / 540);
            ++total;
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60) ++close;
        }
    return double(close) / total;
}

std::shared_ptr<rt::Bitmap> headlessMenu() {
    hctest::TempDir other;
    auto headlessShot = other.path() / "stage.png";
    hctest::runDriver("advance 2500\nscreenshot " + headlessShot.string() + "\n", other.path());
    return rt::loadImageFile(headlessShot.string());
}

}  // namespace

TEST(DesktopWindow, ShowsTheMenuUnderAVirtualDisplay) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "no Xvfb here";
    hctest::TempDir dir;
    VirtualDisplay display(1280, 720, false);

    auto shot = dir.path() / "window.png";
    std::string cmd = "DISPLAY=" + display.name() + " SDL_AUDIODRIVER=dummy '" + HC_DESKTOP_PATH + "' --data '" +
                      (dir.path() / "data").string() + "' --screenshot-after 2500 '" + shot.string() +
                      "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    auto picture = rt::loadImageFile(shot.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1280);
    EXPECT_EQ(picture->height(), 720);
    EXPECT_GT(colourCount(*picture, 0, 0, picture->width(), picture->height()), 40u);

    // The window shows the same stage as the headless game draws, scaled to the display.
    auto stage = headlessMenu();
    ASSERT_TRUE(stage);
    EXPECT_GT(sameStage(*stage, *picture, {0, 0, 1280, 720}), 0.8);
}

// Whatever GL the display offers, or none at all, the game starts, presents its
// first frame and says once in its log how it presents and why. A virtual display
// has no direct rendering, so GL could only run on the CPU and is not even tried
// unless asked for through SDL's renderer setting; asked for, a GL driver that
// cannot draw on the display answers with an X error, which must not end the game.
// Every case ends on the window's own pixels.
TEST(DesktopWindow, StartsAndPresentsWhateverGlTheDisplayOffers) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "no Xvfb here";
    struct Case {
        const char* name;
        std::vector<std::string> serverArgs;
        std::string environment;  // set for the game alone
        const char* why;          // the reason the log gives for not presenting through GL
    };
    hctest::TempDir dir;
    const std::string noDrivers = (dir.path() / "no-drivers").string();
    const std::string askGl = "SDL_RENDER_DRIVER=opengl ";
    for (const Case& c : {Case{"a display without direct rendering", {}, "", "the display offers GL no GPU"},
                          Case{"GL asked for, on the CPU", {}, askGl, "GL runs on the CPU"},
                          Case{"GL asked for, no GL driver to load", {},
                               askGl + "LIBGL_DRIVERS_PATH='" + noDrivers + "'", "the display refused GL"},
                          Case{"GL asked for, indirect, which the display refuses", {},
                               askGl + "LIBGL_ALWAYS_INDIRECT=1", "the display refused GL"},
                          Case{"GL asked for, no GLX on the display", {"-extension", "GLX"}, askGl,
                               "no GL renderer"}}) {
        SCOPED_TRACE(c.name);
        VirtualDisplay display(1280, 720, false, c.serverArgs);
        const std::string data = (dir.path() / "data").string();
        const std::string cmd = "DISPLAY=" + display.name() + " SDL_AUDIODRIVER=dummy " + c.environment + " '" +
                                HC_DESKTOP_PATH + "' --windowed --data '" + data + "' --first-frame-time 2>&1";
        std::string out;
        int status = -1;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p)) out += buf;
            status = pclose(p);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        EXPECT_NE(out.find("first frame presented"), std::string::npos) << out;
        const std::string said = "display: presenting through the window's own pixels (" + std::string(c.why);
        EXPECT_NE(out.find(said), std::string::npos) << out;
        EXPECT_EQ(out.find("presenting through"), out.rfind("presenting through")) << out;
    }
}

// Full screen covers the display exactly, with or without a window manager and
// whatever the display's shape, and the stage inside it is whole: letterboxed,
// none of it cut off at any edge.
TEST(DesktopWindow, FullScreenShowsTheWholeStageLetterboxed) {
    if (!windowManagerTools()) GTEST_SKIP() << "no Xvfb, openbox, xdotool or xprop here";
    struct Case {
        int width, height;
        bool windowManager;
        Geometry stageArea;  // where the stage lies in the full-screen window
    };
    auto stage = headlessMenu();
    ASSERT_TRUE(stage);
    // 1920 x 1200 shows each stage pixel as a block of two by two, bars above and below.
    for (const Case& c : {Case{1280, 720, true, {0, 0, 1280, 720}}, Case{1024, 768, true, {0, 96, 1024, 576}},
                          Case{1024, 768, false, {0, 96, 1024, 576}}, Case{1600, 720, true, {160, 0, 1280, 720}},
                          Case{1920, 1200, false, {0, 60, 1920, 1080}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.windowManager ? " under openbox" : " without a window manager"));
        hctest::TempDir dir;
        VirtualDisplay display(c.width, c.height, c.windowManager);
        auto shot = dir.path() / "window.png";
        // Time enough to see the window laid over the display before the game ends itself.
        DesktopGame game(display, dir.path() / "data", {"--screenshot-after", "6000", shot.string()});
        ASSERT_TRUE(game.hasWindow());
        EXPECT_TRUE(game.reaches({0, 0, c.width, c.height})) << game.geometry();
        ASSERT_EQ(game.ended(), std::optional<int>(0));

        auto picture = rt::loadImageFile(shot.string());
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->width(), c.width);
        ASSERT_EQ(picture->height(), c.height);
        EXPECT_GT(sameStage(*stage, *picture, c.stageArea), 0.8);
        // The bars beside the stage are black.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{c.width - 1, c.height - 1}}) {
            bool inStage = x >= c.stageArea.x && x < c.stageArea.x + c.stageArea.w && y >= c.stageArea.y &&
                           y < c.stageArea.y + c.stageArea.h;
            if (inStage) continue;
            rt::Color bar = picture->pixel(x, y);
            EXPECT_EQ(bar.r + bar.g + bar.b, 0) << x << "," << y;
        }
    }
}

// F11 and Alt+Enter switch between full screen and a window; once the player
// has chosen, the menu's own request for full screen on its next entry
// changes nothing.
TEST(DesktopWindow, F11AndAltEnterSwitchAndThePlayersChoiceHolds) {
    if (!windowManagerTools()) GTEST_SKIP() << "no Xvfb, openbox, xdotool or xprop here";
    hctest::TempDir dir;
    VirtualDisplay display(1280, 720, true);
    DesktopGame game(display, dir.path() / "data");
    ASSERT_TRUE(game.hasWindow());
    const Geometry full{0, 0, 1280, 720};
    ASSERT_TRUE(game.reaches(full)) << game.geometry();

    game.key("F11");
    ASSERT_TRUE(game.becomesAWindow()) << game.geometry();
    game.key("alt+Return");
    EXPECT_TRUE(game.reaches(full)) << game.geometry();
    game.key("alt+Return");
    ASSERT_TRUE(game.becomesAWindow()) << game.geometry();

    // In a window the stage is drawn one to one: to the clicker by the
    // mini-games list, and back to the menu by the back key.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    game.click(220, 253);  // kfy: opens the mini-games list
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    game.click(685, 262);  // pkm of mini: to the clicker
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    game.key("Escape");    // back to the menu, whose set-up asks for full screen
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(game.becomesAWindow()) << game.geometry();
    bool clickerVisited = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "data"))
        clickerVisited |= entry.path().filename().string().rfind("myVars", 0) == 0;
    EXPECT_TRUE(clickerVisited) << "the clicker was not reached, so the menu was never entered again";

    game.key("F11");
    EXPECT_TRUE(game.reaches(full)) << game.geometry();
}

// Closing the window (under a window manager Alt+F4 asks it to), Alt+F4
// without one, and SIGTERM each end the game with exit code 0, its stores
// closed with nothing left in their logs.
TEST(DesktopWindow, EveryWayOutEndsTheGameCleanly) {
    if (!windowManagerTools()) GTEST_SKIP() << "no Xvfb, openbox, xdotool or xprop here";
    enum class Way { CloseWindow, AltF4, Terminate };
    struct Case {
        const char* name;
        Way way;
        bool windowManager;
    };
    for (const Case& c : {Case{"close the window", Way::CloseWindow, true},
                          Case{"Alt+F4 without a window manager", Way::AltF4, false},
                          Case{"SIGTERM", Way::Terminate, true}}) {
        SCOPED_TRACE(c.name);
        hctest::TempDir dir;
        VirtualDisplay display(1280, 720, c.windowManager);
        DesktopGame game(display, dir.path() / "data");
        ASSERT_TRUE(game.hasWindow());
        ASSERT_TRUE(game.reaches({0, 0, 1280, 720})) << game.geometry();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (c.way == Way::Terminate)
            kill(game.pid(), SIGTERM);
        else
            game.key("alt+F4");
        EXPECT_EQ(game.ended(), std::optional<int>(0));

        // What the menu wrote on its first entry is there for the next run.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "data"))
            EXPECT_EQ(entry.path().string().find("-wal"), std::string::npos) << entry.path();
        rt::StoreManager stores(dir.path() / "data");
        EXPECT_EQ(rt::toText(stores.open("/localhost", "/")->get("nal")), "3");
    }
}

// The web sign-in on the desktop: the sign-in window opens over the game's
// window, at the place and size the player gave it, under a window manager.
TEST(DesktopWindow, TheSignInWindowOpensOverTheGameWindow) {
    const std::filesystem::path helper = std::filesystem::path(HC_DESKTOP_PATH).parent_path() / "hidden-cats-webview";
    if (!windowManagerTools() || !std::filesystem::exists(helper))
        GTEST_SKIP() << "needs Xvfb, openbox, xdotool, xprop and the sign-in helper";
    testsupport::LoopbackServer service;
    service.body("/createAuthUri",
                 nlohmann::json{{"sessionId", "SESSION-desktop-1"}, {"authUri", service.url("/login")}}.dump(),
                 "application/json");
    service.body("/login", "<html><body>sign in</body></html>", "text/html");
    hctest::TempDir dir;
    auto settings = nlohmann::json::parse(hctest::readWholeFile(std::string(HC_SOURCE_DIR) + "/assets/settings.json"));
    settings["FIREBASE_CREATE_AUTH_URL"] = service.url("/createAuthUri");
    settings["FIREBASE_VERIFY_ASSERTION_URL"] = service.url("/verifyAssertion");
    std::ofstream(dir.path() / "settings.json") << settings.dump();

    // kfc's centre, in stage pixels, from the menu's scene.
    auto menu = nlohmann::json::parse(hctest::readWholeFile(std::string(HC_SOURCE_DIR) + "/assets/scenes/menu.json"));
    std::optional<std::pair<double, double>> kfc;
    std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& n) {
        if (n.is_object() && n.value("name", "") == "kfc")
            kfc = {n.value("x", 0.0) + n.value("w", 0.0) / 2, n.value("y", 0.0) + n.value("h", 0.0) / 2};
        if (n.is_object() && n.contains("children")) find(n["children"]);
        if (n.is_array())
            for (const auto& c : n) find(c);
    };
    find(menu);
    ASSERT_TRUE(kfc);

    VirtualDisplay display(1600, 900, true);
    DesktopGame game(display, dir.path() / "data", {"--windowed", "--settings", (dir.path() / "settings.json").string()});
    ASSERT_TRUE(game.hasWindow());
    ASSERT_TRUE(game.becomesAWindow());
    // A place and size of the player's choosing, not the stage's; the window
    // manager's frame puts the window's inside a little off the place asked.
    game.place(211, 97, 1200, 675);
    ASSERT_TRUE(game.becomes([](const Geometry& g) { return g.w == 1200 && g.h == 675 && g.x > 200; }))
        << game.geometry();
    const Geometry wanted = game.geometry();
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));  // the menu is up and takes taps
    const double scale = 1200.0 / 960;
    game.click(static_cast<int>(kfc->first * scale), static_cast<int>(kfc->second * scale));

    std::string helperWindow;
    for (int i = 0; i < 200 && helperWindow.empty(); ++i) {
        std::istringstream found(display.run("xdotool search --onlyvisible --classname hidden-cats-webview"));
        found >> helperWindow;
        if (helperWindow.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(helperWindow.empty()) << "no sign-in window";
    Geometry shown;
    for (int i = 0; i < 100 && !(shown == wanted); ++i) {
        std::string out = display.run("xdotool getwindowgeometry " + helperWindow);
        std::sscanf(out.c_str() + std::min(out.find("Position:"), out.size()), "Position: %d,%d", &shown.x, &shown.y);
        std::sscanf(out.c_str() + std::min(out.find("Geometry:"), out.size()), "Geometry: %dx%d", &shown.w, &shown.h);
        if (!(shown == wanted)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(shown, wanted);
}

// The loop sleeps on the menu at rest, with no frames to run; a click on help
// wakes it, and the frames after it play help's entry as they would have anyway.
TEST(DesktopWindow, AClickWakesTheMenuAtRestAndHelpShows) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "no Xvfb or xdotool here";
    hctest::TempDir dir;
    VirtualDisplay display(1280, 720, false);
    auto shot = dir.path() / "window.png";
    DesktopGame game(display, dir.path() / "data", {"--windowed", "--screenshot-after", "6000", shot.string()});
    ASSERT_TRUE(game.hasWindow());
    // Long enough for the menu's intro and start timer to be over: then nothing moves.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    game.click(220, 331);
    ASSERT_EQ(game.ended(), std::optional<int>(0));

    auto picture = rt::loadImageFile(shot.string());
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 960);
    hctest::TempDir other;
    auto helpShot = other.path() / "help.png";
    hctest::runDriver("advance 1600\ntap faq\nadvance 2000\nscreenshot " + helpShot.string() + "\n", other.path());
    auto help = rt::loadImageFile(helpShot.string());
    auto menu = headlessMenu();
    ASSERT_TRUE(help && menu);
    const Geometry whole{0, 0, 960, 540};
    EXPECT_GT(sameStage(*help, *picture, whole), 0.8);
    EXPECT_LT(sameStage(*menu, *picture, whole), sameStage(*help, *picture, whole));
}
