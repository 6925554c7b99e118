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

CatSearch::CatSearch(MainController& mc) : m_mc(mc), m_loupe(mc) {}

CatSearch::~CatSearch() {
    // The runtime and the services outlive the game: take back what holds on to us.
    if (fl_CountDownTimerInstancemz919) fl_CountDownTimerInstancemz919->stop();
    m_mc.platform().ads.removeListener(rt::EventType::VideoReceived, VideoName);
    m_mc.runtime().stage().removeListener(rt::EventType::Activate, "fl_Activate");
    m_mc.runtime().stage().removeListener(rt::EventType::Deactivate, "fl_Deactivate");
}

void CatSearch::setupCatSearch() {
    m_view.emplace(m_mc.screen());
    CatSearchView& v = *m_view;
    m_started = false;
    m_ended = false;
    m_markerZoom.reset();
    m_lupaZoom.reset();
    // 1-2
    v.qwer->hide();
    v.men->hide();
    us = 54;
    for (rt::Node* place : v.places) place->hide();
    // 3-4
    zauk = LanguageRussian;
    wire(*v.zzz, "fl_TapHandler", [this] { fl_TapHandler(); });
    wire(*v.zzzz, "fl_TapHandlerzzzz", [this] { fl_TapHandlerzzzz(); });
    wire(*v.si, "fl_ClickToGoToWebwiPage", [this] { fl_ClickToGoToWebwiPage(); });
    // 5-8
    v.na->setText("0");
    wire(*v.zao, "fl_TapHandlerznn", [this] { fl_TapHandlerznn(); });
    yu.fill(0);
    for (const HidingPlace& p : HidingPlaces) {
        const int index = p.place - 1;
        wire(*v.qq[index], p.handler, [this, index] { findAt(index); });
    }
    // 9-12
    my_sound.emplace(m_mc.platform().audio, "SoundId");
    v.vi->hide();
    rrr = -1;
    wire(*v.qwer, "fl_TapHandler331018", [this] { fl_TapHandler331018(); });
    // 13: a new tick timer, standing still until a start.
    if (fl_CountDownTimerInstancemz919) fl_CountDownTimerInstancemz919->stop();
    fl_CountDownTimerInstancemz919 = m_mc.createTimer(1000, 0);
    fl_CountDownTimerInstancemz919->addListener(rt::EventType::Timer, TickName,
                                                [this](rt::Event&) { fl_CountDownTimerHandlermz919(); });
    // 14-17
    tim = 0;
    znu = 0;
    v.pob->hide();
    nay = 0;
    setShown({v.tna, v.tvr, v.kl, v.na, v.ww, v.vr, v.ch, v.paus, v.pl}, false);
    hi = rrr;
    // 18
    v.pa->hide();
    wire(*v.pa, "fl_TapHandlerpau", [this] { fl_TapHandlerpau(); });
    wire(*v.pl, "fl_TapHandlerpaul", [this] { fl_TapHandlerpaul(); });
    // 19
    v.al1->hide();
    v.al2->hide();
    wire(*v.marker, "fl_TapHandlerpaumarker", [this] { fl_TapHandlerpaumarker(); });
    m_loupe.createCountdown(v);
    wire(*v.lupa, "fl_TapHandlerpaumarkerlupa", [this] { fl_TapHandlerpaumarkerlupa(); });
    // 20-21
    v.okok->hide();
    m_loupe.createDrawingObjects();
    // 22-24
    wireHints();
    // 25-26
    recc = 0;
    m_mc.platform().ads.addListener(rt::EventType::VideoReceived, VideoName, [this](rt::Event&) { onVideoEvent3(); });
    // The back key leaves as the hint menu's exit does; before a start that
    // stops nothing, since nothing has started.
    m_mc.setBackHandler([this] { fl_MouseClickHandlerzch1z(); });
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
    stage.addListener(rt::EventType::Activate, "fl_Activate", [this](rt::Event&) { fl_Activate(); });
    stage.addListener(rt::EventType::Deactivate, "fl_Deactivate", [this](rt::Event&) { fl_Deactivate(); });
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
    auto hideTimer = m_mc.createTimer(1000, 1);
    hideTimer->addListener(rt::EventType::Timer, "viv", [vi](rt::Event&) {
        if (rt::Node* n = vi.get()) n->hide();
    });
    hideTimer->start();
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
    m_mc.platform().ads.prepareVideo(m_mc.videoID);
}

void CatSearch::onVideoEvent3() {
    m_mc.platform().ads.presentVideo();
}

void CatSearch::leaveToMenu() {
    m_loupe.endLoupe();
    rt::Stage& stage = m_mc.runtime().stage();
    stage.removeListener(rt::EventType::Activate, "fl_Activate");
    stage.removeListener(rt::EventType::Deactivate, "fl_Deactivate");
    fl_CountDownTimerInstancemz919->stop();
    channel.stop();
    m_mc.platform().ads.removeListener(rt::EventType::VideoReceived, VideoName);
    m_loupe.leave();
    m_view.reset();
    m_mc.showScreen(ScreenId::Menu);
}

void CatSearch::fl_MouseClickHandlerzch1z() {
    if (!m_view) return;
    leaveToMenu();
}

void CatSearch::fl_TapHandlerznn() {
    if (!m_view) return;
    writeText(sharedStore(m_mc), SharedKey::stage, StageState::Unlocked);
    leaveToMenu();
}

}  // namespace hc
