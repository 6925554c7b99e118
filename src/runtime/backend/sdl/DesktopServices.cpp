#include "runtime/backend/sdl/DesktopServices.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "runtime/core/Log.h"
#include "runtime/scene/TextNode.h"

extern char** environ;

namespace rt::sdl {

// ---------------------------------------------------------------- browser

bool XdgBrowser::acceptable(const std::string& url) {
    if (url.size() > 4096) return false;
    auto startsWith = [&](const char* scheme) {
        const size_t n = std::strlen(scheme);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    size_t hostAt = 0;
    if (startsWith("https://"))
        hostAt = 8;
    else if (startsWith("http://"))
        hostAt = 7;
    else
        return false;
    if (url[hostAt] == '/' || url[hostAt] == '?' || url[hostAt] == '#') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

void XdgBrowser::reap() {
    for (auto it = m_children.begin(); it != m_children.end();) {
        int status = 0;
        pid_t done = waitpid(*it, &status, WNOHANG);
        if (done == *it || (done < 0 && errno == ECHILD))
            it = m_children.erase(it);
        else
            ++it;
    }
}

XdgBrowser::~XdgBrowser() {
    reap();
}

void XdgBrowser::open(const std::string& url) {
    reap();
    if (!acceptable(url)) {
        logLine("browser: refused to open an address that is not http(s)");
        return;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The helper talks to the desktop, not to our terminal.
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        logLine(std::string("browser: cannot start xdg-open: ") + std::strerror(rc));
        return;
    }
    m_children.push_back(pid);
}

// ---------------------------------------------------------------- vibration

DesktopVibrator::DesktopVibrator() {
    m_ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0;
    if (!m_ready) logLine(std::string("vibration: no controller support: ") + SDL_GetError());
}

DesktopVibrator::~DesktopVibrator() {
    close();
    if (m_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void DesktopVibrator::close() {
    if (m_controller) SDL_GameControllerClose(m_controller);
    if (m_haptic) SDL_HapticClose(m_haptic);
    m_controller = nullptr;
    m_haptic = nullptr;
}

bool DesktopVibrator::findDevice() {
    if (!m_ready) return false;
    // A device pulled out since the last look is let go and looked for again.
    if (m_controller && !SDL_GameControllerGetAttached(m_controller)) close();
    if (m_controller || m_haptic) return true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c)) {
            m_controller = c;
            return true;
        }
        if (c) SDL_GameControllerClose(c);
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            m_haptic = h;
            return true;
        }
        if (h) SDL_HapticClose(h);
    }
    return false;
}

bool DesktopVibrator::canVibrate() {
    return findDevice();
}

void DesktopVibrator::pulse(int milliseconds) {
    if (milliseconds <= 0 || !findDevice()) return;
    const Uint32 ms = static_cast<Uint32>(std::min(milliseconds, 5000));
    if (m_controller)
        SDL_GameControllerRumble(m_controller, 0xFFFF, 0xFFFF, ms);
    else if (m_haptic)
        SDL_HapticRumblePlay(m_haptic, 1.0f, ms);
}

// ---------------------------------------------------------------- house adverts

namespace {

std::unique_ptr<Node> box(const std::string& name, double x, double y, double w, double h, Color fill) {
    auto n = std::make_unique<Node>(name);
    n->setX(x);
    n->setY(y);
    n->setBaseSize(w, h);
    n->setFill(fill);
    return n;
}

std::unique_ptr<TextNode> words(const std::string& name, double x, double y, double w, double h,
                                const std::string& text, int size, Color colour, bool bold) {
    auto t = std::make_unique<TextNode>(name);
    t->setX(x);
    t->setY(y);
    t->setBaseSize(w, h);
    TextStyle style;
    style.size = size;
    style.color = colour;
    style.bold = bold;
    style.align = TextAlign::Center;
    t->setStyle(style);
    t->setText(text);
    t->setMouseEnabled(false);
    return t;
}

constexpr Color White{255, 255, 255, 255};
constexpr Color Ink{58, 38, 24, 255};

}  // namespace

HouseAds::HouseAds(Runtime& runtime) : m_runtime(runtime), m_cover(&runtime.stage()) {}

HouseAds::~HouseAds() {
    for (auto* t : {&m_prepareTimer, &m_videoTimer, &m_closeTimer, &m_countdown})
        if (*t) (*t)->stop();
    closeCard();
}

std::shared_ptr<Timer> HouseAds::oneShot(double ms, const std::string& name, std::function<void()> fn) {
    auto t = m_runtime.scheduler().createTimer(ms, 1);
    t->addListener(EventType::Timer, name, [fn = std::move(fn)](Event&) { fn(); });
    t->start();
    return t;
}

void HouseAds::setUnitIds(const std::string&, const std::string&) {
    // The house has one advert of its own; unit ids choose nothing here.
}

void HouseAds::prepareInterstitial() {
    if (m_ready || (m_prepareTimer && m_prepareTimer->running())) return;
    m_prepareTimer = oneShot(PrepareMs, "ready", [this] { m_ready = true; });
}

bool HouseAds::interstitialReady() {
    return m_ready;
}

void HouseAds::presentInterstitial() {
    if (!m_ready || m_card) return;
    m_ready = false;
    showCard(false);
    m_cover.setShown(true);
}

void HouseAds::prepareVideo(const std::string&) {
    if (m_videoTimer && m_videoTimer->running()) return;
    m_videoTimer = oneShot(VideoArrivesMs, "received", [this] {
        m_videoReceived = true;
        Event e(EventType::VideoReceived);
        dispatch(e);
    });
}

void HouseAds::presentVideo() {
    if (!m_videoReceived || m_card) return;
    m_videoReceived = false;
    showCard(true);
}

void HouseAds::update(double) {
    m_cover.update();
}

void HouseAds::showCard(bool video) {
    const double w = Runtime::StageWidth, h = Runtime::StageHeight;
    // The shade takes every tap, so nothing of the game is touched through the advert.
    auto root = box("houseAd", 0, 0, w, h, Color{20, 12, 30, 200});
    const double cw = 560, ch = 320, cx = (w - cw) / 2, cy = (h - ch) / 2;
    root->addChild(box("cardShadow", cx + 6, cy + 8, cw, ch, Color{0, 0, 0, 90}));
    Node& card = root->addChild(box("card", cx, cy, cw, ch, Color{255, 247, 232, 255}));
    card.addChild(box("band", 0, 0, cw, 70, Color{242, 140, 40, 255}));
    card.addChild(words("title", 20, 14, cw - 90, 44, "Найди котиков!", 32, White, true));
    card.addChild(box("sun", 40, 100, 120, 120, Color{255, 210, 63, 255}));
    card.addChild(words("paw", 40, 132, 120, 60, "54", 44, Ink, true));
    card.addChild(words("text", 180, 96, cw - 200, 130,
                        "54 котика спрятались в уютной комнате. Найди их всех, собирай подсказки и открывай "
                        "новые уровни!",
                        20, Ink, false));
    card.addChild(box("button", 150, 236, 260, 56, Color{76, 184, 76, 255}));
    card.addChild(words("buttonText", 150, 250, 260, 30, "Играть бесплатно", 22, White, true));
    if (video) {
        m_secondsLeft = VideoSeconds;
        Node& left = card.addChild(
            words("seconds", cw - 140, 296, 130, 22, "Реклама · " + std::to_string(m_secondsLeft), 14, Ink, false));
        m_countdownText = left.ref();
    }
    Node& close = card.addChild(box("close", cw - 58, 12, 46, 46, Color{194, 66, 59, 255}));
    close.addChild(words("closeText", 0, 4, 46, 40, "×", 30, White, true));
    close.addListener(EventType::Tap, "closeHouseAd", [this](Event&) { closeCard(); });

    Node& shown = m_runtime.stage().systemLayer().addChild(std::move(root));
    m_card = shown.ref();
    if (video) {
        m_countdown = m_runtime.scheduler().createTimer(1000, VideoSeconds);
        m_countdown->addListener(EventType::Timer, "countdown", [this](Event&) {
            --m_secondsLeft;
            if (m_secondsLeft <= 0) {
                closeCard();
                return;
            }
            if (auto* t = static_cast<TextNode*>(m_countdownText.get()))
                t->setText("Реклама · " + std::to_string(m_secondsLeft));
        });
        m_countdown->start();
    } else {
        m_closeTimer = oneShot(InterstitialShowMs, "close", [this] { closeCard(); });
    }
}

void HouseAds::closeCard() {
    if (m_closeTimer) m_closeTimer->stop();
    if (m_countdown) m_countdown->stop();
    // Taken off at the end of the frame: the close tap may still be travelling up the card.
    if (Node* card = m_card.get()) m_runtime.stage().retire(*card);
    m_card = NodeRef();
    m_countdownText = NodeRef();
    m_cover.setShown(false);
}

}  // namespace rt::sdl
