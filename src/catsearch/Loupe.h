#pragma once
// The loupe hint: a snapshot of the picture laid over it, bent by a lens that
// follows the pointer for seven seconds of its own countdown.
#include <memory>

#include "runtime/gfx/Bitmap.h"
#include "runtime/gfx/DisplacementMapFilter.h"
#include "runtime/scene/Views.h"
#include "runtime/time/Scope.h"
#include "runtime/time/Timer.h"

namespace hc {

class MainController;
struct CatSearchView;

class Loupe {
public:
    explicit Loupe(MainController& mc) : m_mc(mc) {}

    // Made anew on every entry to the screen: the countdown (not started), then
    // the drawing objects; `view` lives as long as the visit.
    void createCountdown(CatSearchView& view);
    void createDrawingObjects();

    // The paid part of a loupe tap: countdown on, seven seconds shown, the
    // picture snapped as it looks now and the lens put on it.
    void begin();
    void startDisplace();
    void onFramezzz();
    void fl_CountDownTimerHandler777();
    // Ends a running loupe; nothing happens without one.
    void endLoupe();
    bool running() const { return m_attached; }
    // The visit's objects are gone and its countdown with them; call after endLoupe.
    void leave();

    // Fields by the names the game has always used.
    int inc = 7;  // seconds left
    std::shared_ptr<rt::Timer> fl_CountDownTimerInstance777;
    std::shared_ptr<rt::Bitmap> the_image;         // the snapshot, 960 x 540
    rt::BitmapView* the_bitmap = nullptr;          // shows the snapshot; owned by qwer while attached
    std::unique_ptr<rt::BitmapView> the_displace;  // the lens picture
    rt::Point starting_point;                      // where the lens map lies over the snapshot
    std::shared_ptr<rt::Bitmap> displacement_map;  // 200 x 200
    rt::DisplacementMapFilter displacement_filter;

private:
    MainController& m_mc;
    // The countdown and the lens's per-frame handler of this visit.
    rt::Scope m_visit;
    CatSearchView* m_view = nullptr;
    // The snapshot view while it is off the picture.
    std::unique_ptr<rt::Node> m_detached;
    bool m_attached = false;
};

}  // namespace hc
