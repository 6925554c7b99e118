// The module loader as a module sees it: its objects under its node, taps,
// timers and frames, the game's own store, and what taking it off ends.
#include "ModuleTestFixture.h"
#include "runtime/scene/TextNode.h"
#include "runtime/scene/Views.h"
#include "runtime/store/LocalStore.h"

namespace {
long long number(const std::shared_ptr<rt::LocalStore>& s, const std::string& key) {
    return rt::toWholeNumber(s->get(key));
}
}  // namespace

class ModuleLoaderTest : public ModuleFixture {};

TEST_F(ModuleLoaderTest, ObjectsLiveUnderTheModuleNode) {
    rt::ModuleNode* m = load(R"(
        local panel = host.group{name='panel', x=100, y=50}
        host.rect{name='back', parent=panel, x=0, y=0, w=200, h=100, color='#336699'}
        host.text{name='msg', parent=panel, x=10, y=10, w=180, h=30, text='Мяу!', size=22, color='#ffffff', bold=true}
        host.svg{name='pic', x=5, y=6, w=40, h=30,
                 svg='<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3"><rect width="4" height="3" fill="#ff0000"/></svg>'}
        local gone = host.rect{name='gone', w=5, h=5}
        gone:remove()
        local moved = host.rect{name='moved', w=5, h=5, color=0x00ff00}
        moved:set{x=30, y=40, w=8, alpha=0.5}
        moved:hide()
    )");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->running()) << m->stopReason();
    // at() takes a path of names joined by slashes and gives a reference; find() gives a pointer,
    // null when there is no such node, so it is the one to use for objects expected to be gone.
    rt::Node& back = m->at("panel/back");
    EXPECT_EQ(back.fill(), (rt::Color{0x33, 0x66, 0x99, 255}));
    EXPECT_EQ(back.width(), 200);
    // Casting to a reference throws if the node is of another kind, which fails the test here
    // instead of passing on a null pointer.
    auto& msg = dynamic_cast<rt::TextNode&>(m->at("panel/msg"));
    EXPECT_EQ(msg.text(), "Мяу!");
    EXPECT_TRUE(msg.style().bold);
    EXPECT_EQ(m->at("panel").x(), 100);
    auto& pic = dynamic_cast<rt::BitmapView&>(m->at("pic"));
    ASSERT_NE(pic.bitmap(), nullptr);
    // The bitmap has the size asked for, 40 x 30, not the drawing's own 4 x 3.
    EXPECT_EQ(pic.bitmap()->width(), 40);
    // The drawing is scaled by ten both ways and its rectangle fills it, so the middle pixel is
    // solid red, away from any smoothed edge.
    EXPECT_EQ(pic.bitmap()->pixel(20, 15), (rt::Color{255, 0, 0, 255}));
    advance(40);  // the removed object dies at the sweep
    EXPECT_EQ(m->find("gone"), nullptr);
    rt::Node& moved = m->at("moved");
    EXPECT_EQ(moved.x(), 30);
    EXPECT_EQ(moved.width(), 8);
    // set{} changes just the fields it names: w went from 5 to 8, while h was not given and stays
    // 5.
    EXPECT_EQ(moved.height(), 5);
    EXPECT_EQ(moved.alpha(), 0.5);
    EXPECT_FALSE(moved.visible());
}

TEST_F(ModuleLoaderTest, BadArgumentsStopTheModuleWithTheirReason) {
    // Besides wrong types and sizes, these fix what a store accepts from a module: no tables, no
    // fractions and no text of 5000 characters. A slash in a name is refused because paths such as
    // panel/back use it as the separator.
    const char* cases[] = {
        "host.rect{w=10}",                     // no height
        "host.rect{w=10, h=10, color='red'}",  // not a colour
        "host.svg{w=10, h=10, svg='hello'}",   // not a drawing
        "host.text{w=10, h=10, size=1000, text='x'}",
        "host.rect{w=1e9, h=10}",
        "host.rect{w=10, h=10, name='a/b'}",  // a name the scene could not look up
        "host.store('/localhost', '/'):set('k', {})",
        "host.store('/localhost', '/'):set('k', 1.5)",
        "host.store('/localhost', '/'):set('k', ('x'):rep(5000))",
    };
    for (const char* source : cases) {
        logs.clear();
        rt::ModuleNode* m = load(source);
        ASSERT_NE(m, nullptr) << source;
        EXPECT_FALSE(m->running()) << source;
        // The word "error" after the colon tells a rejected argument apart from a module stopped
        // for going over a budget.
        EXPECT_EQ(linesWith("module 'test' stopped: error").size(), 1u) << source;
        runtime->stage().retire(*m);
    }
}

TEST_F(ModuleLoaderTest, ATapRunsTheModulesHandlerWithItsObject) {
    rt::ModuleNode* m = load(R"(
        local s = host.store('/localhost', '/')
        local cat = host.rect{name='cat', x=100, y=100, w=50, h=50}
        cat:onTap(function(o) o:hide() s:set('vb', '1000') s:flush() end)
    )");
    ASSERT_NE(m, nullptr);
    runtime->stage().tap({10, 10});  // beside it
    EXPECT_TRUE(m->at("cat").visible());
    // The square covers 100 to 150 both ways, so 120,120 is inside it. The handler gets the tapped
    // object as its argument and hides it.
    runtime->stage().tap({120, 120});
    EXPECT_FALSE(m->at("cat").visible());
    // The module wrote the string '1000', and it must come back as text, not turned into a number.
    EXPECT_EQ(shared()->get("vb"), rt::StoreValue::text("1000"));
}

TEST_F(ModuleLoaderTest, SharesTheGamesStoreAndNoOther) {
    auto store = shared();
    // Set before the module loads, so it can only see these values by reading the game's store.
    store->set("stage", rt::StoreValue::number(2));
    store->set("name", rt::StoreValue::text("Мурка"));
    rt::ModuleNode* m = load(R"(
        local s = host.store('/localhost', '/')
        s.set('seen', s.get('stage') + 1)          -- dot form works as well
        s:set('who', s:get('name') .. '!')
        s:set('none', s:get('missing') == nil and 'nil' or 'value')
        s:set('other', host.store('myVars') == nil and 'refused' or 'opened')
    )");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->running()) << m->stopReason();
    // Seen at once, before any flush: the very same store.
    EXPECT_EQ(store->get("seen"), rt::StoreValue::number(3));
    EXPECT_EQ(store->get("who"), rt::StoreValue::text("Мурка!"));
    EXPECT_EQ(store->get("none"), rt::StoreValue::text("nil"));
    // A store that is not open to modules comes back as nil, with one log line; the module is not
    // stopped for asking.
    EXPECT_EQ(store->get("other"), rt::StoreValue::text("refused"));
    EXPECT_EQ(linesWith("not open to modules").size(), 1u);
}

TEST_F(ModuleLoaderTest, TimersAndFramesRunUntilTheModuleStops) {
    rt::ModuleNode* m = load(R"(
        local s = host.store('/localhost', '/')
        local function bump(k) s:set(k, (s:get(k) or 0) + 1) end
        host.every(100, function() bump('every') end)
        host.after(250, function() bump('after') end)
        host.onFrame(function() bump('frames') end)
        local h = host.every(100, function() bump('stopped') end)
        host.after(150, function() h:stop() end)
    )");
    ASSERT_NE(m, nullptr);
    auto store = shared();
    advance(1000);
    // One firing every 100 ms over 1000 ms, the one due at the very end included.
    EXPECT_EQ(number(store, "every"), 10);
    EXPECT_EQ(number(store, "after"), 1);
    // It fires at 100 ms and is stopped at 150, before the second firing at 200.
    EXPECT_EQ(number(store, "stopped"), 1);
    // A lower bound, since the number of frames in a second depends on the frame length and
    // rounding.
    EXPECT_GE(number(store, "frames"), 29);
    m->stop();
    EXPECT_FALSE(m->running());
    // Read after stop(), so any frame handler that still ran during the next second would raise
    // the number and be seen.
    long long frames = number(store, "frames");
    advance(1000);
    EXPECT_EQ(number(store, "every"), 10);
    EXPECT_EQ(number(store, "frames"), frames);
}

TEST_F(ModuleLoaderTest, TakingTheNodeOffEndsTheModule) {
    rt::ModuleNode* m = load(R"(
        local s = host.store('/localhost', '/')
        host.every(100, function() s:set('n', (s:get('n') or 0) + 1) end)
    )");
    ASSERT_NE(m, nullptr);
    advance(300);
    runtime->stage().retire(*m);  // off the scene; it dies at the sweep
    advance(1000);
    // Three firings, at 100, 200 and 300 ms, and none in the second after. `m` is gone by now, so
    // only the store is read.
    EXPECT_EQ(number(shared(), "n"), 3);
    // Taking a module off is not a failure and leaves no line in the log.
    EXPECT_TRUE(logs.empty());
}

TEST_F(ModuleLoaderTest, AnErrorStopsThatModuleOnly) {
    rt::ModuleNode* bad = load("host.rect{name='r', w=10, h=10} host.after(100, function() error('boom') end)", "bad");
    rt::ModuleNode* good = load(R"(
        local s = host.store('/localhost', '/')
        host.every(100, function() s:set('good', (s:get('good') or 0) + 1) end)
    )",
                                "good");
    ASSERT_NE(bad, nullptr);
    ASSERT_NE(good, nullptr);
    advance(500);
    EXPECT_FALSE(bad->running());
    // The stopped module's objects are gone though its node is still on the scene.
    EXPECT_EQ(bad->find("r"), nullptr);
    EXPECT_TRUE(good->running());
    // 500 ms at one firing every 100 ms: the error in the other module at 100 ms cost this one no
    // firing.
    EXPECT_EQ(number(shared(), "good"), 5);
    auto lines = linesWith("stopped");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("boom"), std::string::npos);
}
