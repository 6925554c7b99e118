#include "shell/MainController.h"

#include "catsearch/CatSearch.h"
#include "minigames/Clicker.h"
#include "minigames/Wheel.h"
#include "runtime/Runtime.h"
#include "runtime/net/HttpClient.h"
#include "shell/DecorativeClips.h"
#include "shell/Help.h"
#include "shell/Menu.h"
#include "shell/StageHost.h"
#include "shell/StageHosts.h"
#include "social/Social.h"

namespace hc {

MainController::MainController(rt::Platform platform, AppSettings settings)
    : m_platform(std::move(platform)), m_settings(std::move(settings)) {
    // The key travels in the sign-in addresses; no call line or log may show it.
    m_platform.http.addSecret(m_settings.FIREBASE_API_KEY);
    m_menu = std::make_unique<Menu>(*this, m_run);
    m_help = std::make_unique<Help>(*this);
    m_stageHosts = std::make_unique<StageHosts>(*this, m_run);
    m_catSearch = std::make_unique<CatSearch>(*this, m_run);
    m_clicker = std::make_unique<Clicker>(*this, m_run);
    m_wheel = std::make_unique<Wheel>(*this, m_run);
    m_social = std::make_unique<Social>(*this, m_run);
    // Each screen knows its own number, so the table cannot put one in another's place.
    for (Screen* s : std::initializer_list<Screen*>{m_menu.get(), m_clicker.get(), m_wheel.get(), m_help.get(),
                                                    m_catSearch.get(), &m_stageHosts->host(ScreenId::StageOneHost),
                                                    &m_stageHosts->host(ScreenId::StageTwoHost)})
        m_screens[static_cast<int>(s->id()) - 1] = s;
    registerDecorativeClips(runtime().scenes());
}

MainController::~MainController() {
    // The screen's objects go with the game; each part's scope, ended as the
    // part goes, takes back what it registered on the stage and the services.
    if (m_shown)
        if (rt::Node* root = runtime().stage().screen()) runtime().stage().retire(*root);
    m_shown = nullptr;
}

void MainController::start() { showScreen(ScreenId::Menu); }

void MainController::showScreen(ScreenId id) {
    Screen& next = screenFor(id);
    if (m_shown) {
        m_shown->leave();
        // Whatever the leave step left in the visit ends here too.
        m_shown->visit().clear();
    }
    runtime().stage().setScreen(runtime().scenes().instantiate(next.sceneName()));
    m_shown = &next;
    next.enter();
}

ScreenId MainController::currentScreen() const { return m_shown ? m_shown->id() : ScreenId::Menu; }

rt::Node& MainController::screen() { return *runtime().stage().screen(); }

rt::Node& MainController::addOverlay(std::unique_ptr<rt::Node> node) {
    return runtime().stage().overlayLayer().addChild(std::move(node));
}

void MainController::removeOverlay(rt::Node& node) { runtime().stage().retire(node); }

void MainController::backKey() {
    if (m_shown) m_shown->backKey();
}

void MainController::checkScenes(bool preloadArt) {
    for (Screen* s : m_screens) {
        auto root = runtime().scenes().instantiate(s->sceneName());
        if (preloadArt) runtime().renderer().preload(*root);
        s->checkScene(*root);
    }
}

}  // namespace hc
