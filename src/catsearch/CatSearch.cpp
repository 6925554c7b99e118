#include "catsearch/CatSearch.h"

#include <algorithm>
#include <cmath>

#include "catsearch/CatSearchTexts.h"
#include "runtime/Runtime.h"
#include "runtime/core/Random.h"
#include "runtime/services/AdService.h"
#include "shell/InterstitialPacer.h"
#include "shell/MainController.h"
#include "shell/SharedStore.h"
#include "shell/Wiring.h"

namespace hc {

namespace {
constexpr const char* TickName = "fl_CountDownTimerHandlermz919";
constexpr const char* VideoName = "onVideoEvent3";

void setShown(std::initializer_list<rt::Node*> nodes, bool shown) {
    for (rt::Node* n : nodes) n->setVisible(shown);
}
}  // namespace

CatSearch::CatSearch(MainController& mc, RunState& run)
    : Screen(ScreenId::CatSearch, "catsearch"), m_mc(mc), m_run(run), m_loupe(mc) {}

// The visit's scope and the loupe's end what they registered as they go.
CatSearch::~CatSearch() = default;

void CatSearch::setupCatSearch() {
    m_view.emplace(m_mc.screen());
    CatSearchView& v = *m_view;
    rt::Scheduler& scheduler = m_mc.runtime().scheduler();
    m_started = false;
    m_ended = false;
    m_markerZoom.reset();
    m_lupaZoom.reset();
    // The picture, the hint button and every cat wait for a start.
    v.qwer->hide();
    v.men->hide();
    us = 54;
    for (rt::Node* place : v.places) place->hide();
    // Russian until the English start says otherwise; the two starts and the
    // pause card's community link.
    zauk = LanguageRussian;
    wire(visit(), *v.zzz, "fl_TapHandler", [this] { fl_TapHandler(); });
    wire(visit(), *v.zzzz, "fl_TapHandlerzzzz", [this] { fl_TapHandlerzzzz(); });
    wire(visit(), *v.si, "fl_ClickToGoToWebwiPage", [this] { fl_ClickToGoToWebwiPage(); });
    // No finds yet; the result panel's way back; every place unfound and
    // wired to its own handler.
    v.na->setText("0");
    wire(visit(), *v.zao, "fl_TapHandlerznn", [this] { fl_TapHandlerznn(); });
    yu.fill(0);
    for (const HidingPlace& p : HidingPlaces) {
        const int index = p.place - 1;
        wire(visit(), *v.qq[index], p.handler, [this, index] { findAt(index); });
    }
    // A new music object, the find popup hidden, and the click counter on the
    // picture from -1: the first tap on the picture shows "0".
    my_sound.emplace(m_mc.platform().audio, "SoundId");
    v.vi->hide();
    rrr = -1;
    wire(visit(), *v.qwer, "fl_TapHandler331018", [this] { fl_TapHandler331018(); });
    // A new tick timer, standing still until a start.
    fl_CountDownTimerInstancemz919 =
        visit().timer(scheduler, 1000, 0, TickName, [this] { fl_CountDownTimerHandlermz919(); });
    // The counters of a game start at nothing; the result panel and the game's
    // texts wait for a start; a pause saves the clicks from here.
    tim = 0;
    znu = 0;
    v.pob->hide();
    nay = 0;
    setShown({v.tna, v.tvr, v.kl, v.na, v.ww, v.vr, v.ch, v.paus, v.pl}, false);
    hi = rrr;
    // The pause and the resume.
    v.pa->hide();
    wire(visit(), *v.pa, "fl_TapHandlerpau", [this] { fl_TapHandlerpau(); });
    wire(visit(), *v.pl, "fl_TapHandlerpaul", [this] { fl_TapHandlerpaul(); });
    // The two hints with their warnings, and the loupe's countdown.
    v.al1->hide();
    v.al2->hide();
    wire(visit(), *v.marker, "fl_TapHandlerpaumarker", [this] { fl_TapHandlerpaumarker(); });
    m_loupe.createCountdown(v);
    wire(visit(), *v.lupa, "fl_TapHandlerpaumarkerlupa", [this] { fl_TapHandlerpaumarkerlupa(); });
    // okok waits for a start; the loupe's pictures are made anew.
    v.okok->hide();
    m_loupe.createDrawingObjects();
    // The hint menu, its balance and its way back to the menu.
    wireHints();
    // Interstitial pacing starts over; a rewarded video received while the
    // screen is shown is presented here.
    recc = 0;
    visit().listen(m_mc.platform().ads, rt::EventType::VideoReceived, VideoName,
                   [this](rt::Event&) { onVideoEvent3(); });
}

bool CatSearch::beginStart() {
    // One game a visit: a second start would begin a second music channel
    // that no exit stops.
    if (m_started || !m_view) return false;
    m_started = true;
    m_view->zzz->hide();
    m_view->zzzz->hide();
    m_view->intro->hide();
    return true;
}

void CatSearch::listenForFocus() {
    rt::Stage& stage = m_mc.runtime().stage();
    visit().listen(stage, rt::EventType::Activate, "fl_Activate", [this](rt::Event&) { fl_Activate(); });
    visit().listen(stage, rt::EventType::Deactivate, "fl_Deactivate", [this](rt::Event&) { fl_Deactivate(); });
}

void CatSearch::fl_TapHandler() {
    if (!beginStart()) return;
    CatSearchView& v = *m_view;
    zzzn();
    v.okok->show();
    v.lupa->show();
    v.marker->show();
    v.men->show();
    listenForFocus();
}

void CatSearch::fl_TapHandlerzzzz() {
    if (!beginStart()) return;
    CatSearchView& v = *m_view;
    v.okok->show();
    zzzn();
    v.lupa->show();
    v.marker->show();
    for (const EnglishText& t : CatSearchEnglishTexts) as<rt::TextNode>(m_mc.screen().at(t.path)).setText(t.text);
    v.men->show();
    zauk = LanguageEnglish;
    listenForFocus();
}

void CatSearch::zzzn() {
    CatSearchView& v = *m_view;
    setShown({v.tna, v.pa, v.tvr, v.kl, v.na, v.ww, v.vr, v.ch}, true);
    vrem();
    channel = my_sound->play(0, 50);
    v.qwer->show();
    // The first cat: every flag is 0, so no test, and neve1 is left alone.
    us = drawPlace();
    v.places[us]->show();
}

void CatSearch::vrem() {
    fl_CountDownTimerInstancemz919->start();
}

int CatSearch::drawPlace() {
    const double r = m_mc.platform().random.next();
    const int i = static_cast<int>(std::floor(r * HidingPlaceCount));
    return std::clamp(i, 0, HidingPlaceCount - 1);
}

void CatSearch::nn() {
    CatSearchView& v = *m_view;
    // Drawing again is uniform over the unfound places; the bound only guards
    // against a broken random source, far beyond any real run of misses.
    for (int tries = 0; tries < 100000; ++tries) {
        us = drawPlace();
        v.neve1->gotoAndPlay(2);
        if (yu[us] == 0) {
            v.places[us]->show();
            return;
        }
        if (std::find(yu.begin(), yu.end(), 0) == yu.end()) return;
    }
    auto unfound = std::find(yu.begin(), yu.end(), 0);
    us = static_cast<int>(unfound - yu.begin());
    v.places[us]->show();
}

void CatSearch::viv() {
    m_view->vi->show();
    // A timer of its own: a later find neither stops nor renews this one.
    rt::NodeRef vi = m_view->vi->ref();
    visit()
        .timer(m_mc.runtime().scheduler(), 1000, 1, "viv",
               [vi] {
                   if (rt::Node* n = vi.get()) n->hide();
               })
        ->start();
}

void CatSearch::rec() {
    paceInterstitial(recc, m_mc.platform().ads);
}

void CatSearch::fl_TapHandler331018() {
    ++rrr;
    m_view->ww->setText(std::to_string(rrr));
    if (m_view->neve1->currentFrame() == 26) m_view->neve->gotoAndPlay(2);
}

void CatSearch::fl_CountDownTimerHandlermz919() {
    if (!m_view) return;
    m_view->vr->setText(std::to_string(tim));
    ++tim;
    if (nay >= 53) endGame();
}

void CatSearch::endGame() {
    CatSearchView& v = *m_view;
    v.pob->show();
    znu = catSearchScore(rrr, tim);
    fl_CountDownTimerInstancemz919->stop();
    channel.stop();
    v.rez->setText(catSearchResultText(zauk, v.vr->text(), v.ww->text(), znu));
    // The result stands: from here the pause and the resume do nothing.
    m_ended = true;
    kkos3();
}

void CatSearch::kkos3() {
    m_mc.platform().ads.prepareVideo(m_run.videoID);
}

void CatSearch::onVideoEvent3() {
    m_mc.platform().ads.presentVideo();
}

void CatSearch::leave() {
    // The loupe's snapshot leaves the picture before the visit's handlers,
    // timers and tweens end; the music stops last.
    m_loupe.endLoupe();
    visit().clear();
    channel.stop();
    m_loupe.leave();
    m_view.reset();
}

void CatSearch::fl_MouseClickHandlerzch1z() {
    if (!m_view) return;
    m_mc.showScreen(ScreenId::Menu);
}

void CatSearch::fl_TapHandlerznn() {
    if (!m_view) return;
    writeText(m_run.sharedStore(), SharedKey::stage, StageState::Unlocked);
    m_mc.showScreen(ScreenId::Menu);
}

}  // namespace hc
