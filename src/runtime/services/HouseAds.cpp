/*
 * Shows an interstitial or a rewarded video as one card on the system layer, driven by the
 * runtime's timers. A prepare call starts a timer whose end sets a flag; the matching present call
 * spends that flag and builds the card, and closeCard() takes it down. Both kinds share m_card, so
 * one shows at a time. Only an interstitial raises the cover, and the stage learns of it at the
 * next update().
 */
#include "runtime/services/HouseAds.h"

#include "runtime/scene/TextNode.h"

namespace rt {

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

HouseAds::HouseAds(Runtime& runtime, HouseAdContent content)
    : m_runtime(runtime), m_content(std::move(content)), m_cover(&runtime.stage()) {}

HouseAds::~HouseAds() {
    // The timers' callbacks hold `this` while the scheduler lives on in the runtime, so none may
    // be left running.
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
    // A repeated call neither restarts the 1500 ms wait nor prepares a second advert.
    if (m_ready || (m_prepareTimer && m_prepareTimer->running())) return;
    m_prepareTimer = oneShot(PrepareMs, "ready", [this] { m_ready = true; });
}

bool HouseAds::interstitialReady() {
    return m_ready;
}

void HouseAds::presentInterstitial() {
    // Each show needs its own prepare. With a card already up the call does nothing and the flag
    // is kept for a later try.
    if (!m_ready || m_card) return;
    m_ready = false;
    showCard(false);
    m_cover.setShown(true);
}

void HouseAds::prepareVideo(const std::string&) {
    // A call while a video is on its way is absorbed. One made after it was received waits and
    // dispatches again, but the flag still stands for a single video.
    if (m_videoTimer && m_videoTimer->running()) return;
    m_videoTimer = oneShot(VideoArrivesMs, "received", [this] {
        // Set before the dispatch, so a listener can call presentVideo() straight from the event.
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
    // Centres the card on the stage. Its children are placed relative to it: the button at 150,
    // 260 wide, leaves 150 on the right of 560.
    const double cw = 560, ch = 320, cx = (w - cw) / 2, cy = (h - ch) / 2;
    root->addChild(box("cardShadow", cx + 6, cy + 8, cw, ch, Color{0, 0, 0, 90}));
    Node& card = root->addChild(box("card", cx, cy, cw, ch, Color{255, 247, 232, 255}));
    card.addChild(box("band", 0, 0, cw, 70, Color{242, 140, 40, 255}));
    card.addChild(words("title", 20, 14, cw - 90, 44, m_content.title, 32, White, true));
    card.addChild(box("sun", 40, 100, 120, 120, Color{255, 210, 63, 255}));
    card.addChild(words("paw", 40, 132, 120, 60, m_content.badge, 44, Ink, true));
    card.addChild(words("text", 180, 96, cw - 200, 130, m_content.text, 20, Ink, false));
    card.addChild(box("button", 150, 236, 260, 56, Color{76, 184, 76, 255}));
    card.addChild(words("buttonText", 150, 250, 260, 30, m_content.button, 22, White, true));
    if (video) {
        // Must come before countdownText(), which reads it for the label's first text.
        m_secondsLeft = VideoSeconds;
        Node& left = card.addChild(
            words("seconds", cw - 140, 296, 130, 22, countdownText(), 14, Ink, false));
        m_countdownText = left.ref();
    }
    // A finger's width: 48 stage pixels.
    Node& close = card.addChild(box("close", cw - 60, 11, 48, 48, Color{194, 66, 59, 255}));
    close.addChild(words("closeText", 0, 5, 48, 40, "×", 30, White, true));
    close.addListener(EventType::Tap, "closeHouseAd", [this](Event&) { closeCard(); });

    // The layer takes ownership and root is empty after the move, so the ref comes from the node
    // that addChild() returns.
    Node& shown = m_runtime.stage().systemLayer().addChild(std::move(root));
    m_card = shown.ref();
    if (video) {
        // One tick a second: the label starts at 5 and goes 4, 3, 2, 1, and the fifth tick reaches
        // 0 and closes the card instead of showing it.
        m_countdown = m_runtime.scheduler().createTimer(1000, VideoSeconds);
        m_countdown->addListener(EventType::Timer, "countdown", [this](Event&) {
            --m_secondsLeft;
            if (m_secondsLeft <= 0) {
                closeCard();
                return;
            }
            // The cast relies on m_countdownText being set only from a words() node.
            if (auto* t = static_cast<TextNode*>(m_countdownText.get()))
                t->setText(countdownText());
        });
        m_countdown->start();
    } else {
        m_closeTimer = oneShot(InterstitialShowMs, "close", [this] { closeCard(); });
    }
}

std::string HouseAds::countdownText() const { return m_content.countdown + std::to_string(m_secondsLeft); }

// Reached from the close tap, the timers and the destructor, so it must also work with no card up.
// Lowering the cover after a video changes nothing, as a video never raised it.
void HouseAds::closeCard() {
    // Without these stops, a card closed early by a tap would leave its timer running, and that
    // timer would later close the next card.
    if (m_closeTimer) m_closeTimer->stop();
    if (m_countdown) m_countdown->stop();
    // Taken off at the end of the frame: the close tap may still be travelling up the card.
    if (Node* card = m_card.get()) m_runtime.stage().retire(*card);
    // Cleared at once, though the node itself goes later, so another advert can be presented in
    // the same frame.
    m_card = NodeRef();
    m_countdownText = NodeRef();
    m_cover.setShown(false);
}

}  // namespace rt
