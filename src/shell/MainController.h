#pragma once
// The one object that hosts the whole game: the seven screens, the settings,
// the shared store handle and the state of the menu, with one part object per
// screen or subsystem that holds that part's own handlers and fields.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Platform.h"
#include "runtime/scene/Node.h"
#include "runtime/sound/Sound.h"
#include "runtime/store/LocalStore.h"
#include "runtime/time/Timer.h"
#include "shell/AppSettings.h"
#include "shell/ScreenId.h"
#include "shell/SharedStore.h"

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
    ~MainController();

    // The runtime shows the menu first, so its set-up runs before any other screen's code.
    void start();
    // Shows screen `id` alone, each object in its editor state, and runs its set-up.
    void showScreen(ScreenId id);
    ScreenId currentScreen() const { return m_current; }
    rt::Node& screen();
    // Adds an object over every screen, until code takes it off again.
    rt::Node& addOverlay(std::unique_ptr<rt::Node> node);
    void removeOverlay(rt::Node& node);
    // The device's back key; each screen decides what it means.
    void backKey();
    void setBackHandler(std::function<void()> handler) { m_back = std::move(handler); }

    // Builds every screen once and binds each part's objects, so a name that
    // the code asks for and a scene lacks stops the start with its path. With
    // preloadArt, every picture is drawn then too, so no screen's first frame
    // waits for its art (the desktop; headless runs draw only on request).
    void checkScenes(bool preloadArt = false);

    rt::Platform& platform() { return m_platform; }
    const AppSettings& settings() const { return m_settings; }
    rt::Runtime& runtime() { return m_platform.runtime; }
    std::shared_ptr<rt::Timer> createTimer(double delayMs, int repeatCount);

    Menu& menu() { return *m_menu; }
    Help& help() { return *m_help; }
    StageHosts& stageHosts() { return *m_stageHosts; }
    CatSearch& catSearch() { return *m_catSearch; }
    Clicker& clicker() { return *m_clicker; }
    Wheel& wheel() { return *m_wheel; }
    Social& social() { return *m_social; }

    // ---- state of the screen host and the menu's start (kept for the whole run) ----
    std::shared_ptr<rt::LocalStore> m7o77;  // SharedStore, opened again by every menu entry
    int lan = 1;                             // 1 while the menu music plays or is about to start
    std::optional<rt::Sound> my_sound3;      // the menu music
    rt::SoundChannel channel3;               // none until the music first starts
    std::shared_ptr<rt::Timer> fl_TimerInstancennn;
    Vibrator vibration;
    std::string FIREBASE_API_KEY, FIREBASE_CREATE_AUTH_URL, FIREBASE_VERIFY_ASSERTION_URL, FIREBASE_REDIRECT_URL;
    std::string bannerID, fullID, videoID;
    long long idtt = 0;

    void setupMenu();
    void setupClicker();
    void setupWheel();
    void setupHelp();
    void setupCatSearch();
    void setupStageOneHost();
    void setupStageTwoHost();

private:
    rt::Platform m_platform;
    AppSettings m_settings;
    std::array<std::function<void()>, ScreenCount> m_setups;
    ScreenId m_current = ScreenId::Menu;
    rt::Node* m_screen = nullptr;
    std::function<void()> m_back;

    std::unique_ptr<Menu> m_menu;
    std::unique_ptr<Help> m_help;
    std::unique_ptr<StageHosts> m_stageHosts;
    std::unique_ptr<CatSearch> m_catSearch;
    std::unique_ptr<Clicker> m_clicker;
    std::unique_ptr<Wheel> m_wheel;
    std::unique_ptr<Social> m_social;
};

// The shared store handle; the menu opens it before any other screen runs.
inline rt::LocalStore& sharedStore(MainController& mc) { return *mc.m7o77; }

}  // namespace hc
