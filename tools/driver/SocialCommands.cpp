// The driver's commands for the sign-in's web view: the scripted view changes
// its address, or the player closes it.
#include "Driver.h"
#include "runtime/backend/headless/ScriptedWebView.h"

namespace hcdriver {
namespace {

rt::headless::ScriptedWebView& openView(Driver& d) {
    d.game();
    rt::headless::ScriptedWebView* view = d.headless().webViews().current();
    if (!view) throw DriverError("no web view is open");
    return *view;
}

// Delivered in turn, as the view's reports are: on the next frame.
void nextFrame(Driver& d) {
    d.headless().advance(d.headless().runtime().framePeriodMs());
}

RegisterCommand webLocation("web-location", [](Driver& d, const Args& a) {
    if (a.rest.empty()) throw DriverError("missing argument 1");
    openView(d).navigate(a.rest);
    nextFrame(d);
});

RegisterCommand webClose("web-close", [](Driver& d, const Args&) {
    openView(d).closeByPlayer();
    nextFrame(d);
});

}  // namespace
}  // namespace hcdriver
