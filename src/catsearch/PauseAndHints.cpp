/*
 * Pauses and resumes the cat search, and sells its two hints, the marker and the loupe. A pause
 * stops the timer and the sound and keeps the count rrr in hi; resuming puts it back and starts
 * both again. The hint menu works from the balance shown in baks: a hint checks that number,
 * writes the reduced amount to the shared store and refills the label from there. wireHints
 * therefore has to run first, because it loads the label.
 */
#include "catsearch/CatSearch.h"
#include "runtime/Runtime.h"
#include "runtime/services/Device.h"
#include "runtime/store/StoreValue.h"
#include "shell/MainController.h"
#include "shell/SharedStore.h"
#include "shell/Wiring.h"

namespace hc {

namespace {
constexpr int MarkerCost = 3;
constexpr int LoupeCost = 1;
}  // namespace

// Needs a live m_view, which both callers check. The count is copied before the pause shows, so
// the resume has a value to return to.
void CatSearch::pauseSteps() {
    CatSearchView& v = *m_view;
    hi = rrr;
    v.paus->show();
    v.men->hide();
    fl_CountDownTimerInstancemz919->stop();
    v.pl->setHeight(102);
    v.pl->setWidth(300);
    v.pl->setY(400);
    v.pl->show();
    channel.stop();
}

void CatSearch::fl_TapHandlerpau() {
    // After the result panel has shown the result stands: no pause, no second video.
    if (!m_view || m_ended) return;
    pauseSteps();
}

void CatSearch::fl_Deactivate() {
    if (!m_view || m_ended) return;
    pauseSteps();
}

void CatSearch::fl_TapHandlerpaul() {
    if (!m_view || m_ended) return;
    CatSearchView& v = *m_view;
    // Taps on the picture during the pause are dropped from the count.
    rrr = hi;
    v.paus->hide();
    v.pl->setHeight(34.15);
    v.pl->setWidth(100);
    v.pl->setY(15.3);
    fl_CountDownTimerInstancemz919->start();
    v.men->show();
    v.pa->show();
    v.pl->hide();
    // From the beginning, on a new channel.
    channel = my_sound->play(0, 50);
}

void CatSearch::wireHints() {
    CatSearchView& v = *m_view;
    v.al1->hide();
    v.al2->hide();
    v.lupa->hide();
    v.marker->hide();
    wire(visit(), *v.men, "fl_MouseClickHandlermen", [this] { fl_MouseClickHandlermen(); });
    wire(visit(), *v.men1, "fl_MouseClickHandlermen1", [this] { fl_MouseClickHandlermen1(); });
    v.men1->hide();
    v.mep->hide();
    wire(visit(), *v.so, "fl_MouseClickHandlermen1so", [this] { fl_MouseClickHandlermen1so(); });
    v.men->hide();
    // What the menu shows is what the hints spend: the stored balance as a whole number.
    v.baks->setText(std::to_string(readNumber(m_run.sharedStore(), SharedKey::nal)));
    wire(visit(), *v.nazz, "fl_MouseClickHandlerzch1z", [this] { fl_MouseClickHandlerzch1z(); });
}

// Reads the label rather than the store, so a hint is judged by the amount the player sees.
long long CatSearch::shownBalance() const {
    return rt::toWholeNumber(rt::StoreValue::text(m_view->baks->text()));
}

// Checks nothing itself: the caller must already have found the balance large enough.
void CatSearch::chargeHint(long long balance, long long cost) {
    rt::LocalStore& store = m_run.sharedStore();
    writeNumber(store, SharedKey::nal, balance - cost);
    m_view->baks->setText(rt::toText(store.get(SharedKey::nal)));
}

void CatSearch::closeHintMenu() {
    CatSearchView& v = *m_view;
    v.mep->hide();
    v.men1->hide();
    v.men->show();
}

// Each hint passes its own slot, empty until its first zoom; a finished zoom is replaced by a new
// tween.
void CatSearch::zoom(std::shared_ptr<rt::Tween>& slot, rt::Node& node) {
    // A zoom still running starts again from its beginning, so its target
    // never keeps the shrunken scale of an unfinished zoom.
    if (slot && slot->running())
        slot->start();
    else
        slot = visit().zoomIn(m_mc.runtime().tweens(), node, rt::Easing::ElasticEaseOut, 2);
}

void CatSearch::fl_MouseClickHandlermen() {
    if (!m_view) return;
    CatSearchView& v = *m_view;
    v.mep->show();
    v.men->hide();
    v.men1->show();
    const long long b = shownBalance();
    // With 2 left only al2 is shown, with 0 both are, and with 3 or more neither is.
    if (b < MarkerCost) v.al2->show();
    if (b == 0) v.al1->show();
}

void CatSearch::fl_MouseClickHandlermen1() {
    if (!m_view) return;
    closeHintMenu();
}

void CatSearch::fl_TapHandlerpaumarker() {
    if (!m_view) return;
    const long long b = shownBalance();
    // For whole numbers this means at least 3: a balance of 5 pays and leaves 2, while 2 returns
    // with nothing charged and the menu still open.
    if (!(b > MarkerCost - 1)) return;
    CatSearchView& v = *m_view;
    chargeHint(b, MarkerCost);
    closeHintMenu();
    zoom(m_markerZoom, *v.marker);
    for (int i = 0; i < HidingPlaceCount; ++i) {
        if (v.places[i]->visible())
            visit().tween(m_mc.runtime().tweens(), *v.qq[i], "alpha", rt::Easing::Linear, 1, 0, 1);
    }
}

void CatSearch::fl_TapHandlerpaumarkerlupa() {
    if (!m_view) return;
    const long long b = shownBalance();
    if (!(b > LoupeCost - 1)) return;
    CatSearchView& v = *m_view;
    chargeHint(b, LoupeCost);
    closeHintMenu();
    zoom(m_lupaZoom, *v.lupa);
    // begin() sets the seconds back to 7 even while a loupe runs, so another paid tap renews the
    // time.
    m_loupe.begin();
}

void CatSearch::fl_MouseClickHandlermen1so() {
    m_mc.platform().browser.open(m_mc.settings().communityShortUrl);
}

void CatSearch::fl_ClickToGoToWebwiPage() {
    m_mc.platform().browser.open(m_mc.settings().communityShortUrl);
}

}  // namespace hc
