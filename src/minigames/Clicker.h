#pragma once
// Screen 2, the clicker: taps and a small income earn points, three upgrades
// raise the income, four decorations grow the tree, a rewarded video pays 5000.
#include <memory>
#include <optional>

#include "minigames/Amount.h"
#include "minigames/ClickerView.h"
#include "minigames/MessageTimer.h"
#include "runtime/store/LocalStore.h"
#include "runtime/time/Timer.h"
#include "shell/Screen.h"

namespace rt {
class AdService;
}

namespace hc {

class MainController;
struct RunState;

class Clicker : public Screen {
public:
    Clicker(MainController& mc, RunState& run) : Screen(ScreenId::Clicker, "clicker"), m_mc(mc), m_run(run) {}

    void setupClicker();
    void checkScene(rt::Node& root) override { ClickerView check(root); }
    void enter() override { setupClicker(); }
    // The four timers, the per-frame and deactivate handlers and the video
    // listener end with the visit.
    void leave() override;
    // The back key leaves as `naz` does.
    void backKey() override { fl_MouseClickHandlerch1z(); }

    // Handlers, by the names they are wired under.
    void fl_TimerHandler();          // income, every 2000 ms
    void fl_MouseClickHandlerch1();  // tap on pnch1
    void fl_TimerHandler3();         // autosave, every 10000 ms
    void fl_Deactivate1();           // the app went to the background
    void fl_MouseClickHaaandler();   // resume (aa)
    void fl_EnterFrameHandler();     // the tree's look
    void changeImg();                // pump step, every 24 ms
    void spin2345778dks();   // koks
    void spin2345778dkss();  // kokss
    void kkos();
    void onVideoEvent1();
    void spin2345778dkv1();           // zv1: sound off
    void spivn2345778dkv1();          // zvv1: sound on
    void fl_MouseClickHandlerch1z();  // naz: back to the menu
    // The three upgrades (k1..k3) and four decorations (w1..w4) by index.
    void buyUpgrade(int index);
    void buyDecoration(int index);
    void onComp();

private:
    // The shown score is the live one; the saved score follows it here.
    void saveShownScore();

    MainController& m_mc;
    RunState& m_run;
    std::optional<ClickerView> m_view;
    std::shared_ptr<rt::LocalStore> m_store;  // "myVars"
    rt::AdService* m_ads = nullptr;

    int sa = 0;                                    // floating-label count, 1..7 then 0
    int sa1 = 0;                                   // effect count, 1..36 then 0
    Amount tat = 0;                                // income of the last tick
    Amount tat1 = 0;                               // tap bonus of the last tap
    std::shared_ptr<rt::Timer> fl_TimerInstance;   // income, 2000 ms
    std::shared_ptr<rt::Timer> fl_TimerInstance3;  // autosave, 10000 ms
    std::shared_ptr<rt::Timer> ImgTimer;           // pump, 24 ms
    MessageTimer ImgTimer7;                        // the buy message, ticks as changeImg7; its counter is dd
};

}  // namespace hc
