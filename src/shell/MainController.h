#pragma once
// The one object that hosts the whole game: the screen host over the table of
// the seven screens, the settings, the state shared by the whole run, and one
// part object per screen or subsystem that holds that part's own handlers and fields.
#include <array>
#include <memory>

#include "runtime/Platform.h"
#include "runtime/scene/Node.h"
#include "shell/AppSettings.h"
#include "shell/RunState.h"
#include "shell/Screen.h"
#include "shell/ScreenId.h"

namespace rt {
class Runtime;
}

namespace hc {

class Menu;
class Help;
class StageHosts;
class CatSearch;
class Clicker;
class Wheel;
class Social;

class MainController {
public:
    MainController(rt::Platform platform, AppSettings settings);
    // Every part ends its visit's registrations with the platform as it goes,
    // so the platform may run on (another frame, a late event) after the game.
    ~MainController();

    // The runtime shows the menu first, so its set-up runs before any other screen's code.
    void start();
    // Leaves the screen now shown (what its visit set going ends), then shows
    // screen `id` alone, each object in its editor state, and enters it.
    void showScreen(ScreenId id);
    ScreenId currentScreen() const;
    // The objects of the screen now shown (the stage holds them).
    rt::Node& screen();
    // Adds an object over every screen, until code takes it off again.
    rt::Node& addOverlay(std::unique_ptr<rt::Node> node);
    void removeOverlay(rt::Node& node);
    // The device's back key; each screen decides what it means.
    void backKey();

    // Builds every screen once and binds each part's objects, so a name that
    // the code asks for and a scene lacks stops the start with its path. With
    // preloadArt, every picture is drawn then too, so no screen's first frame
    // waits for its art (the desktop; headless runs draw only on request).
    void checkScenes(bool preloadArt = false);

    rt::Platform& platform() { return m_platform; }
    const AppSettings& settings() const { return m_settings; }
    rt::Runtime& runtime() { return m_platform.runtime; }
    RunState& run() { return m_run; }

    Menu& menu() { return *m_menu; }
    Help& help() { return *m_help; }
    StageHosts& stageHosts() { return *m_stageHosts; }
    CatSearch& catSearch() { return *m_catSearch; }
    Clicker& clicker() { return *m_clicker; }
    Wheel& wheel() { return *m_wheel; }
    Social& social() { return *m_social; }

private:
    Screen& screenFor(ScreenId id) { return *m_screens[static_cast<int>(id) - 1]; }

    rt::Platform m_platform;
    AppSettings m_settings;
    // Declared before the parts: they hold on to it until they go.
    RunState m_run;

    std::unique_ptr<Menu> m_menu;
    std::unique_ptr<Help> m_help;
    std::unique_ptr<StageHosts> m_stageHosts;
    std::unique_ptr<CatSearch> m_catSearch;
    std::unique_ptr<Clicker> m_clicker;
    std::unique_ptr<Wheel> m_wheel;
    std::unique_ptr<Social> m_social;

    // The seven screens by number, 1 to 7: the one table the host dispatches on.
    std::array<Screen*, ScreenCount> m_screens{};
    Screen* m_shown = nullptr;
};

}  // namespace hc
