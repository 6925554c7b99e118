// The driver's commands for the game itself: start, taps, time, the app's
// focus, the random source, reading objects and stores, calls and screenshots.
#include <chrono>
#include <thread>

#include "Driver.h"
#include "runtime/gfx/ImageIO.h"
#include "runtime/scene/NodeProperties.h"
#include "runtime/scene/TextNode.h"
#include "runtime/services/DeviceInfo.h"
#include "shell/SharedStore.h"

namespace hcdriver {
namespace {

rt::Point centreOf(rt::Node& n) {
    double x0 = -n.pivotX(), y0 = -n.pivotY();
    return n.worldMatrix().apply({x0 + n.baseWidth() / 2, y0 + n.baseHeight() / 2});
}

std::shared_ptr<rt::LocalStore> storeNamed(Driver& d, const std::string& name) {
    // The shared store is opened with the path "/"; the mini-games' stores by name alone.
    return d.headless().stores().open(name, name == hc::SharedStoreName ? hc::SharedStorePath : "");
}

bool yesNo(const Args& a) {
    const std::string& w = a.at(0);
    if (w == "yes") return true;
    if (w == "no") return false;
    throw DriverError("expected yes or no, got '" + w + "'");
}

// What the display draws of it: the object and every object above it up to the
// stage are visible, each lies in its parent's frame range, and none is fully
// transparent. Whether the object has anything of its own to draw is not asked.
bool shownOnStage(const rt::Node& n) {
    if (!n.stage()) return false;
    for (const rt::Node* p = &n; p; p = p->parent())
        if (!p->shownOnFrame() || p->alpha() <= 0) return false;
    return true;
}

std::string property(rt::Node& n, const std::string& prop) {
    if (prop == "visible") return n.visible() ? "true" : "false";
    if (prop == "shown") return shownOnStage(n) ? "true" : "false";
    if (prop == "text") {
        auto* t = dynamic_cast<rt::TextNode*>(&n);
        if (!t) throw DriverError("'" + n.path() + "' has no text");
        return jsonQuote(t->text());
    }
    if (prop == "frame") return std::to_string(n.currentFrame());
    if (prop == "width") return formatNumber(n.width());
    if (prop == "height") return formatNumber(n.height());
    // The driver has always spelt them in lower case ("scalex").
    if (const rt::NodeProperty* p = rt::nodeProperty(prop, true)) return formatNumber(p->get(n));
    throw DriverError("unknown property '" + prop + "'");
}

RegisterCommand start("start", [](Driver& d, const Args&) { d.game(); });

RegisterCommand tap("tap", [](Driver& d, const Args& a) {
    rt::Node& n = d.node(a.at(0));
    d.headless().runtime().stage().tap(centreOf(n));
});

RegisterCommand tapxy("tapxy", [](Driver& d, const Args& a) {
    d.game();
    d.headless().runtime().stage().tap({a.number(0), a.number(1)});
});

RegisterCommand pointer("pointer", [](Driver& d, const Args& a) {
    d.game();
    d.headless().runtime().stage().setPointer({a.number(0), a.number(1)});
});

RegisterCommand advance("advance", [](Driver& d, const Args& a) {
    d.game();
    double ms = a.number(0);
    if (ms < 0) throw DriverError("time runs forward only");
    d.headless().advance(ms);
});

RegisterCommand deactivate("deactivate", [](Driver& d, const Args&) {
    d.game();
    d.headless().runtime().stage().deactivate();
});

RegisterCommand activate("activate", [](Driver& d, const Args&) {
    d.game();
    d.headless().runtime().stage().activate();
});

RegisterCommand back("back", [](Driver& d, const Args&) { d.game().backKey(); });

RegisterCommand random("random", [](Driver& d, const Args& a) {
    double v = a.number(0);
    if (v < 0 || v >= 1) throw DriverError("a draw lies in [0, 1)");
    d.headless().random().queue(v);
});

RegisterCommand get("get", [](Driver& d, const Args& a) {
    rt::Node& n = d.node(a.at(0));
    d.print(a.at(0) + " " + a.at(1) + " " + property(n, a.at(1)));
});

RegisterCommand store("store", [](Driver& d, const Args& a) {
    auto s = storeNamed(d, a.at(0));
    auto v = s->get(a.at(1));
    if (!v) d.print("missing");
    else if (v->isText()) d.print("text " + jsonQuote(v->asText()));
    else d.print("int " + std::to_string(v->asNumber()));
});

RegisterCommand storeSet("store-set", [](Driver& d, const Args& a) {
    auto s = storeNamed(d, a.at(0));
    const std::string& kind = a.at(2);
    if (kind == "text") {
        // The value is the rest of the line after the kind, blanks included.
        std::string rest = a.rest;
        for (int i = 0; i < 3; ++i) {
            size_t sp = rest.find(' ');
            rest = sp == std::string::npos ? std::string() : rest.substr(sp + 1);
        }
        s->set(a.at(1), rt::StoreValue::text(rest));
    } else if (kind == "int") {
        s->set(a.at(1), rt::StoreValue::number(static_cast<long long>(a.number(3))));
    } else {
        throw DriverError("store-set takes text or int");
    }
    s->flush();
});

RegisterCommand screen("screen", [](Driver& d, const Args&) {
    d.print(std::to_string(static_cast<int>(d.game().currentScreen())));
});

RegisterCommand nextWake("next-wake", [](Driver& d, const Args&) {
    d.game();
    rt::Runtime& runtime = d.headless().runtime();
    const double due = runtime.scheduler().nextDue();
    if (runtime.frameCanChangeAnything())
        d.print("next-wake frame");
    else if (due < 0)
        d.print("next-wake input");
    else
        d.print("next-wake timer " + formatNumber(due - runtime.now()));
});

RegisterCommand calls("calls", [](Driver& d, const Args&) {
    for (const auto& line : d.headless().calls().take()) d.print(line);
});

RegisterCommand screenshot("screenshot", [](Driver& d, const Args& a) {
    d.game();
    rt::Bitmap frame(rt::Runtime::StageWidth, rt::Runtime::StageHeight);
    d.headless().draw(frame);
    if (!rt::writePng(frame, a.at(0))) throw DriverError("cannot write '" + a.at(0) + "'");
});

RegisterCommand adReady("ad-ready", [](Driver& d, const Args& a) { d.headless().ads().setReady(yesNo(a)); });

RegisterCommand adCover("ad-cover", [](Driver& d, const Args& a) {
    d.headless().ads().coverStage(yesNo(a) ? &d.headless().runtime().stage() : nullptr);
});

RegisterCommand adClose("ad-close", [](Driver& d, const Args&) {
    if (!d.headless().ads().interstitialShown()) throw DriverError("no interstitial is shown");
    d.headless().ads().closeInterstitial();
    // The game comes back on the next frame, as it would from the advert's screen.
    d.headless().advance(d.headless().runtime().framePeriodMs());
});

RegisterCommand adVideo("ad-video", [](Driver& d, const Args&) {
    d.game();
    d.headless().ads().sendVideo();
    // Delivered in turn, as the service's events are: on the next frame.
    d.headless().advance(d.headless().runtime().framePeriodMs());
});

RegisterCommand canVibrate("can-vibrate", [](Driver& d, const Args& a) {
    d.headless().vibrator().setCanVibrate(yesNo(a));
});

RegisterCommand vkManufacturer("vk-manufacturer", [](Driver&, const Args& a) {
    rt::DeviceInfo::setManufacturer(a.rest);
});

RegisterCommand vkAbsent("vk-absent", [](Driver& d, const Args&) { d.headless().removeVk(); });

RegisterCommand vkLoggedIn("vk-logged-in", [](Driver& d, const Args& a) {
    if (auto* vk = d.headless().vk()) vk->setLoggedIn(yesNo(a));
    else throw DriverError("no VK extension (vk-absent)");
});

RegisterCommand vkStatus("vk-status", [](Driver& d, const Args& a) {
    auto* vk = d.headless().vk();
    if (!vk) throw DriverError("no VK extension (vk-absent)");
    const std::string& code = a.at(0);
    size_t at = a.rest.find(code);
    std::string level = a.rest.substr(at + code.size());
    if (!level.empty() && level[0] == ' ') level.erase(0, 1);
    vk->sendStatus(code, level);
    d.headless().advance(d.headless().runtime().framePeriodMs());
});

// Caps every web request's own time limit, so a test sees a time-out at once.
RegisterCommand netTimeLimit("net-time-limit", [](Driver& d, const Args& a) {
    d.headless().http().setTimeLimitCap(static_cast<long>(a.number(0)));
});

RegisterCommand netWait("net-wait", [](Driver& d, const Args& a) {
    d.game();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(a.number(0)));
    auto& h = d.headless();
    // Real time passes for the network; the game's clock runs a frame per round.
    while (h.http().inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        h.advance(h.runtime().framePeriodMs());
    }
    h.advance(h.runtime().framePeriodMs());
});

}  // namespace
}  // namespace hcdriver

namespace hcdriver {
namespace {
// Off by default: with it on, `calls` also lists every store write and flush.
RegisterCommand storeTrace("store-trace", [](Driver& d, const Args& a) {
    bool on = a.at(0) == "yes";
    if (!on && a.at(0) != "no") throw DriverError("expected yes or no");
    d.headless().stores().setCallLog(on ? &d.headless().calls() : nullptr);
});
}  // namespace
}  // namespace hcdriver
