#pragma once
// Screen 5, the cat search: the set-up, the two starts, the next-cat draw, the
// click counter, the one-second tick with its end and score, the closing video,
// the exits, the 54 hiding places' find routine, the pause and the two hints.
#include <array>
#include <memory>
#include <optional>

#include "catsearch/CatSearchView.h"
#include "catsearch/HidingPlaces.h"
#include "catsearch/Loupe.h"
#include "runtime/sound/Sound.h"
#include "runtime/time/Timer.h"
#include "runtime/time/Tween.h"
#include "shell/Screen.h"

namespace hc {

class MainController;
struct RunState;

class CatSearch : public Screen {
public:
    CatSearch(MainController& mc, RunState& run);
    ~CatSearch() override;

    void setupCatSearch();
    void checkScene(rt::Node& root) override { CatSearchView check(root); }
    void enter() override { setupCatSearch(); }
    // A running loupe ends, then the focus handlers, the tick, the video
    // listener and the visit's tweens and timers; the music stops.
    void leave() override;
    // The back key leaves as the hint menu's exit does; before a start that
    // stops nothing, since nothing has started.
    void backKey() override { fl_MouseClickHandlerzch1z(); }
    // The objects of this visit; empty while another screen is shown.
    CatSearchView* view() { return m_view ? &*m_view : nullptr; }
    Loupe& loupe() { return m_loupe; }
    bool started() const { return m_started; }
    bool ended() const { return m_ended; }

    // ---- core (CatSearch.cpp) ----
    void fl_TapHandler();      // Russian start (zzz)
    void fl_TapHandlerzzzz();  // English start (zzzz)
    void zzzn();
    void vrem();
    void nn();                             // next-cat draw
    void viv();                            // find popup, hidden by a timer of its own
    void rec();                            // interstitial pacing by finds
    void fl_TapHandler331018();            // click counter (tap on qwer)
    void fl_CountDownTimerHandlermz919();  // one-second tick and end test
    void kkos3();
    void onVideoEvent3();
    void fl_MouseClickHandlerzch1z();  // exit from the hint menu (nazz)
    void fl_TapHandlerznn();           // exit from the result panel (zao)
    void fl_Activate() {}              // a paused game waits for the resume button

    // ---- the 54 hiding places (HidingPlaces.cpp) ----
    // The find behind every place's handler; `index` is the place number - 1.
    void findAt(int index);

    // ---- pause and hints (PauseAndHints.cpp) ----
    void fl_TapHandlerpau();   // pause (pa)
    void fl_TapHandlerpaul();  // resume (pl)
    void fl_Deactivate();      // the app lost the foreground
    void fl_MouseClickHandlermen();
    void fl_MouseClickHandlermen1();
    void fl_TapHandlerpaumarker();      // "Show cat"
    void fl_TapHandlerpaumarkerlupa();  // the loupe
    void fl_MouseClickHandlermen1so();
    void fl_ClickToGoToWebwiPage();

    // ---- state of the visit, by the names the game has always used ----
    int us = 54;                             // index of the latest draw; 54 before the first
    std::array<int, HidingPlaceCount> yu{};  // found flags: yu[0] is `yu`, yu[k] is `yu<k>`
    int nay = 0;                             // finds
    int rrr = -1;                            // clicks on the picture
    int hi = -1;                             // clicks saved by a pause
    int tim = 0;                             // ticks
    int znu = 0;                             // score
    int zauk = 1;                            // language: 1 Russian, 3 English
    int recc = 0;                            // interstitial pacing counter
    std::optional<rt::Sound> my_sound;
    rt::SoundChannel channel;
    std::shared_ptr<rt::Timer> fl_CountDownTimerInstancemz919;

private:
    void wireHints();
    // What both starts do around their own steps; false when a game already started.
    bool beginStart();
    void listenForFocus();
    int drawPlace();
    void endGame();
    void pauseSteps();
    // The balance as the hint menu shows it, and a charge written to both places.
    long long shownBalance() const;
    void chargeHint(long long balance, long long cost);
    void closeHintMenu();
    void zoom(std::shared_ptr<rt::Tween>& slot, rt::Node& node);

    MainController& m_mc;
    RunState& m_run;
    std::optional<CatSearchView> m_view;
    Loupe m_loupe;
    bool m_started = false;
    bool m_ended = false;
    std::shared_ptr<rt::Tween> m_markerZoom, m_lupaZoom;
};

}  // namespace hc
