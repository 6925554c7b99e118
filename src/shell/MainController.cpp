#include "shell/MainController.h"

#include "catsearch/CatSearch.h"
#include "minigames/Clicker.h"
#include "minigames/Wheel.h"
#include "runtime/Runtime.h"
#include "runtime/net/HttpClient.h"
#include "shell/DecorativeClips.h"
#include "shell/Help.h"
#include "shell/Menu.h"
#include "shell/StageHosts.h"
#include "social/Social.h"

namespace hc {

MainController::MainController(rt::Platform platform, AppSettings settings)
    : m_platform(std::move(platform)), m_settings(std::move(settings)) {
    // The key travels in the sign-in addresses; no call line or log may show it.
    m_platform.http.addSecret(m_settings.FIREBASE_API_KEY);
    m_setups = {[this] { setupMenu(); },      [this] { setupClicker(); },   [this] { setupWheel(); },
                [this] { setupHelp(); },      [this] { setupCatSearch(); }, [this] { setupStageOneHost(); },
                [this] { setupStageTwoHost(); }};
    m_menu = std::make_unique<Menu>(*this);
    m_help = std::make_unique<Help>(*this);
    m_stageHosts = std::make_unique<StageHosts>(*this);
    m_catSearch = std::make_unique<CatSearch>(*this);
    m_clicker = std::make_unique<Clicker>(*this);
    m_wheel = std::make_unique<Wheel>(*this);
    m_social = std::make_unique<Social>(*this);
    registerDecorativeClips(runtime().scenes());
}

MainController::~MainController() = default;

void MainController::start() { showScreen(ScreenId::Menu); }

void MainController::showScreen(ScreenId id) {
    auto root = runtime().scenes().instantiate(sceneNameOf(id));
    m_screen = &runtime().stage().setScreen(std::move(root));
    m_current = id;
    m_back = nullptr;
    m_setups[static_cast<int>(id) - 1]();
}

rt::Node& MainController::screen() { return *m_screen; }

rt::Node& MainController::addOverlay(std::unique_ptr<rt::Node> node) {
    return runtime().stage().overlayLayer().addChild(std::move(node));
}

void MainController::removeOverlay(rt::Node& node) { runtime().stage().retire(node); }

void MainController::backKey() {
    if (m_back) {
        auto handler = m_back;
        handler();
    }
}

std::shared_ptr<rt::Timer> MainController::createTimer(double delayMs, int repeatCount) {
    return runtime().scheduler().createTimer(delayMs, repeatCount);
}

void MainController::checkScenes(bool preloadArt) {
    for (int i = 1; i <= ScreenCount; ++i) {
        auto id = static_cast<ScreenId>(i);
        auto root = runtime().scenes().instantiate(sceneNameOf(id));
        if (preloadArt) runtime().renderer().preload(*root);
        switch (id) {
            case ScreenId::Menu: m_menu->checkScene(*root); break;
            case ScreenId::Clicker: m_clicker->checkScene(*root); break;
            case ScreenId::Wheel: m_wheel->checkScene(*root); break;
            case ScreenId::Help: m_help->checkScene(*root); break;
            case ScreenId::CatSearch: m_catSearch->checkScene(*root); break;
            case ScreenId::StageOneHost:
            case ScreenId::StageTwoHost: m_stageHosts->checkScene(id, *root); break;
        }
    }
}

void MainController::setupMenu() { m_menu->setupMenu(); }
void MainController::setupClicker() { m_clicker->setupClicker(); }
void MainController::setupWheel() { m_wheel->setupWheel(); }
void MainController::setupHelp() { m_help->setupHelp(); }
void MainController::setupCatSearch() { m_catSearch->setupCatSearch(); }
void MainController::setupStageOneHost() { m_stageHosts->setupStageOneHost(); }
void MainController::setupStageTwoHost() { m_stageHosts->setupStageTwoHost(); }

}  // namespace hc
