#pragma once
// Screen 3, the wheel of fortune: spins paid from a stored balance turn an arrow
// over 16 sectors that pay spins or collectibles; ten of a collectible buy a hint.
#include <memory>
#include <optional>

#include "minigames/Amount.h"
#include "minigames/MessageTimer.h"
#include "minigames/WheelView.h"
#include "runtime/store/LocalStore.h"
#include "runtime/time/Timer.h"
#include "runtime/time/Tween.h"
#include "shell/Screen.h"

namespace rt {
class AdService;
}

namespace hc {

class MainController;
struct RunState;

class Wheel : public Screen {
public:
    Wheel(MainController& mc, RunState& run) : Screen(ScreenId::Wheel, "wheel"), m_mc(mc), m_run(run) {}

    void setupWheel();
    void checkScene(rt::Node& root) override { WheelView check(root); }
    void enter() override { setupWheel(); }
    // The message, the spin's end, the arrow's squeeze and the video listener
    // end with the visit; a spin under way is abandoned.
    void leave() override;
    // The back key leaves as `nazad` does.
    void backKey() override { spin2345778d(); }

    // Handlers, by the names they are wired under.
    void spin();         // mcc, and mcArrow from the first stop on
    void spinStopped();  // the spin tween ran to its end
    void fl_Tikr();      // 100 ms after a stop
    // The eight exchanges by row (p1..p8, see Exchanges).
    void exchange(int row);
    void kko();
    void spin2345778dk() { kko(); }    // kok
    void spin2345778dk11() { kko(); }  // kok1
    void onVideoEvent();
    void spin2345778d();     // nazad: back to the menu
    void spin2345778dkv();   // zv: sound off
    void spivn2345778dkv();  // zvv: sound on

    int randomnumber = 0;  // the outcome of the last spin

private:
    void pay(const std::string& resultText);

    MainController& m_mc;
    RunState& m_run;
    std::optional<WheelView> m_view;
    std::shared_ptr<rt::LocalStore> m7o;  // "m7V"
    rt::AdService* m_ads = nullptr;
    std::shared_ptr<rt::Tween> tw;
    std::shared_ptr<rt::Timer> fl_Tir;
    MessageTimer ImgTimer7s;  // the exchange message, ticks as changeImg7s; its counter is dds
};

}  // namespace hc
