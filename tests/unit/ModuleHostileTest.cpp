// Modules that try to hang, exhaust or escape the game: each is stopped with one
// log line, takes its objects with it, and the game (and other modules) go on.
#include "ModuleTestFixture.h"
#include "runtime/store/LocalStore.h"

namespace {

// `what` names the case in a failure's trace; `source` is Lua code that is appended to a line
// making an object of the module's own.
struct Hostile {
    const char* what;
    const char* source;
};

// Every entry is held to the same outcome, so a new one must get its module stopped, not merely
// fail inside a pcall. Most act while the module loads. The tap, timer and frame entries only set
// a trap, which the test springs with a tap at 25,25 and 200 ms of frames. The sizes are chosen to
// be hopeless if attempted: string.rep('x', 1 << 40) would be a string of 1 TiB, and 1024
// rectangles of 2048 x 2048 are over four billion pixels for each drawing.
const Hostile kHostile[] = {
    {"endless loop", "while true do end"},
    {"endless loop inside pcall", "while true do pcall(function() while true do end end) end"},
    {"pcall of an error in a loop", "while true do pcall(error, 'x') end"},
    // Nothing allocates in this loop, so only the spent budget's raise on every instruction ends it.
    {"pcall of a looping function in a loop", "local function f() while true do end end while true do pcall(f) end"},
    {"endless loop inside a coroutine", "coroutine.wrap(function() while true do end end)()"},
    {"coroutines resumed without end",
     "while true do coroutine.resume(coroutine.create(function() while true do end end)) end"},
    {"xpcall handler that loops", "xpcall(function() while true do end end, function() while true do end end)"},
    {"__gc loop", "setmetatable({}, {__gc = function() while true do end end})"},
    {"to-be-closed loop",
     "do local x <close> = setmetatable({}, {__close = function() while true do end end}) while true do end end"},
    {"pattern bomb", "string.find(('a'):rep(22), ('a-'):rep(11) .. 'b')"},
    {"pattern bomb by method", "local s = ('a'):rep(30) return s:match(('a?'):rep(30) .. ('a'):rep(30))"},
    {"gsub", "return ('x'):gsub('x', 'y')"},
    {"gmatch", "for w in ('a b'):gmatch('%a') do end"},
    {"memory bomb", "local t = {} for i = 1, 1e9 do t[i] = ('x'):rep(4096) .. i end"},
    {"memory bomb by doubling", "local s = 'x' while true do s = s .. s end"},
    {"memory bomb in pcall", "while true do pcall(function() local t = {} for i = 1, 1e9 do t[i] = {} end end) end"},
    {"huge repetition", "return string.rep('x', 1 << 40)"},
    {"table.move over a huge range", "table.move({}, 1, 1 << 50, 2)"},
    {"io", "io.open('/etc/passwd')"},
    {"os", "os.execute('true')"},
    {"require", "require('os')"},
    {"package", "package.loadlib('x', 'y')"},
    {"debug", "debug.sethook()"},
    {"dofile", "dofile('/etc/passwd')"},
    {"collectgarbage", "collectgarbage('stop')"},
    {"rawset on the host", "rawset(host, 'x', 1)"},
    {"string.dump", "return string.dump(function() end)"},
    {"load of bytecode", "assert(load('\\27LuaT\\0\\25\\147\\13\\10\\26\\10\\4\\8\\8'))()"},
    {"load of a huge chunk", "assert(load(('x=1 '):rep(100000)))()"},
    {"host metatable", "getmetatable(host.rect{w=1,h=1}).__index = nil"},
    {"endless loop in a tap", "local r = host.rect{name='r', w=50, h=50} r:onTap(function() while true do end end)"},
    {"endless loop in a timer", "host.after(100, function() while true do end end)"},
    {"endless loop in a frame", "host.onFrame(function() while true do end end)"},
    // Host calls and library functions whose work grows with their input fail
    // before they start it.
    {"picture of many full-size shapes",
     "local s = {'<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">'}\n"
     "for i = 1, 200 do s[#s + 1] = '<rect width=\"10\" height=\"10\" fill=\"#f00\" opacity=\"0.5\"/>' end\n"
     "host.svg{w = 2048, h = 2048, svg = table.concat(s) .. '</svg>'}"},
    {"picture of too many shapes",
     "host.svg{w = 8, h = 8, svg = '<svg xmlns=\"http://www.w3.org/2000/svg\">' .. ('<g/>'):rep(300) .. '</svg>'}"},
    {"picture text too long", "host.svg{w = 8, h = 8, svg = '<svg>' .. (' '):rep(250000) .. '</svg>'}"},
    {"many large translucent rectangles",
     "for i = 1, 1024 do host.rect{w = 2048, h = 2048, color = '#ff000080'} end"},
    {"rectangles made large by their group",
     "local g = host.group{} for i = 1, 100 do host.rect{parent = g, w = 200, h = 200} end g:set{scale = 10}"},
    {"many large texts",
     "for i = 1, 60 do host.text{w = 2048, h = 2048, size = 200, text = ('мяу '):rep(500)} end"},
    {"long sort", "local t = {} for i = 1, 400000 do t[i] = 400000 - i end table.sort(t)"},
    {"long string walk", "local s = ('x'):rep(4 << 20) for i = 1, 100 do s:upper() end"},
    {"long join", "local t = {} for i = 1, 300000 do t[i] = 'x' end table.concat(t)"},
};

}  // namespace

class ModuleHostileTest : public ModuleFixture {};

TEST_F(ModuleHostileTest, EachIsStoppedWithOneLineAndTheGameGoesOn) {
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.what);
        logs.clear();
        // Something of its own on the scene, to see it cleared with the module.
        std::string source = std::string("host.rect{name='mine', x=0, y=0, w=10, h=10}\n") + h.source;
        // A module that fails while running its body still yields a node, with running() false. A
        // null pointer means the source was never accepted as Lua, which is a different outcome
        // with its own log line.
        rt::ModuleNode* m = load(source);
        ASSERT_NE(m, nullptr);
        // Hits the 50 x 50 rectangle of the tap case. The 10 x 10 object added above ends before
        // this point, so it cannot take the tap instead.
        runtime->stage().tap({25, 25});
        // Long enough for the timer case, whose callback is due at 100 ms, and for several frames
        // after it, in which a stopped module must stay silent.
        advance(200);
        EXPECT_FALSE(m->running());
        EXPECT_EQ(linesWith("module 'test' stopped").size(), 1u);
        // Counts all lines, not just the matching one, so a module that is stopped twice or a
        // handler that runs again and logs is caught. The conditional avoids calling back() on an
        // empty vector.
        EXPECT_EQ(logs.size(), 1u) << (logs.empty() ? "" : logs.back());
        // The node itself is still alive here, since it is retired only below; what has gone is
        // the content the module made.
        EXPECT_EQ(m->find("mine"), nullptr);
        // The node is destroyed at a later sweep, which the 50 ms of frames let happen before the
        // next case loads. `m` must not be used after this.
        runtime->stage().retire(*m);
        advance(50);
    }
    // A well-behaved module still loads and runs afterwards.
    rt::ModuleNode* ok = load("local s = host.store('/localhost', '/') s:set('after', 'yes') s:flush()");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->running());
    EXPECT_EQ(rt::toText(shared()->get("after")), "yes");
}

TEST_F(ModuleHostileTest, BytecodeAndBrokenTextAreNotLoaded) {
    for (const char* source : {"\x1bLuaT\x00\x19\x93\r\n\x1a\n", "this is not lua ((("}) {
        logs.clear();
        // The lengths are given because the first text holds a zero byte: built from the pointer
        // alone, the string would end after the five bytes ESC, L, u, a, T. The whole of it is 12
        // bytes and the other text is 19, so a changed text needs a changed number here.
        EXPECT_EQ(host->create("test", std::string(source, source[0] == '\x1b' ? 12 : 19)), nullptr);
        EXPECT_EQ(linesWith("module 'test' not loaded").size(), 1u);
    }
}

TEST_F(ModuleHostileTest, AMemoryErrorCaughtOnceLeavesTheModuleRunning) {
    // A module may handle its own failure: the heap is back under the cap after it.
    rt::ModuleNode* m = load(
        "local ok = pcall(function() local t = {} for i = 1, 1e9 do t[i] = ('x'):rep(100000) end end)\n"
        "host.store('/localhost', '/'):set('caught', ok and 'no' or 'yes')");
    // Unlike the entry in the table that repeats its pcall forever, this one fails once. Each
    // rep(100000) makes a new string, so the table grows until an allocation is refused; the error
    // unwinds to pcall, the table becomes unreachable, and there is room again for the store call
    // that records 'yes'.
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->running());
    EXPECT_EQ(rt::toText(shared()->get("caught")), "yes");
}

TEST_F(ModuleHostileTest, BoundedFunctionsStillAnswer) {
    // Work that would loop in C is refused or short-cut, not stopped by the hook.
    rt::ModuleNode* m = load(
        "local s = host.store('/localhost', '/')\n"
        "s:set('rep', string.rep('', 1 << 62) == '' and 'empty' or 'other')\n"
        "s:set('rep2', string.rep('ab', 3, ','))\n"
        "s:set('move', table.concat(table.move({1, 2, 3}, 1, 3, 2), ''))\n"
        "s:set('load', load('return 6 * 7')())\n"
        "local r = math.random(3, 5) s:set('random', (r >= 3 and r <= 5) and 'in' or 'out')\n"
        "local t = {3, 1, 2} table.sort(t) s:set('sort', table.concat(t, ','))\n"
        "s:set('upper', ('мяу cat'):upper())\n"
        "for i = 1, 10000 do assert(host.store('/localhost', '/') == s) end s:set('same', 'yes')\n");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->running()) << m->stopReason();
    auto store = shared();
    // Repeating an empty string 1 << 62 times is still empty, so the answer must come at once,
    // neither looping over the count nor refusing it as too large.
    EXPECT_EQ(rt::toText(store->get("rep")), "empty");
    // The separator goes between the copies only: three times two letters and two commas, eight
    // characters.
    EXPECT_EQ(rt::toText(store->get("rep2")), "ab,ab,ab");
    // The ranges overlap: items 1 to 3 move to places 2 to 4 of the same table, giving 1,1,2,3. A
    // copy that ran forwards would overwrite items before reading them and end as 1111.
    EXPECT_EQ(rt::toText(store->get("move")), "1123");
    // load still works for source text, and its result is stored as a number, not as the text
    // "42".
    EXPECT_EQ(store->get("load"), rt::StoreValue::number(42));
    EXPECT_EQ(rt::toText(store->get("random")), "in");
    EXPECT_EQ(rt::toText(store->get("sort")), "1,2,3");
    // Only the ASCII letters change; the bytes of the Cyrillic word pass through untouched, so the
    // UTF-8 text stays intact.
    EXPECT_EQ(rt::toText(store->get("upper")), "мяу CAT");
    // The module asked for the same store 10000 times and asserted that each answer equals the
    // first, so repeated calls neither fail nor hand out a different object.
    EXPECT_EQ(rt::toText(store->get("same")), "yes");
}

TEST_F(ModuleHostileTest, PicturesAreDrawnOnceAndCountAgainstTheModulesMemory) {
    const std::string picture =
        "'<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 4\"><rect width=\"4\" height=\"4\"/></svg>'";
    struct Case {
        const char* what;
        size_t memoryBytes;
        long long maxPixels;
        std::string source;
        const char* stopped;  // nullptr: runs on
    };
    // One picture is 1000 x 1000 = 1,000,000 pixels, under the allowance of 1,500,000. Shown twice
    // it still counts once, while a second one of 1000 x 999 is a different size and brings the
    // sum to 1,999,000. In the memory cases the allowance is 8 << 20 = 8,388,608 pixels, out of
    // the way, and the cap is 2 << 20 = 2,097,152 bytes, which a million pixels at four bytes each
    // would pass.
    const Case cases[] = {
        // The same picture at the same size is one picture, however many show it.
        {"one picture shown twice", 48u << 20, 1500 * 1000,
         "local p = " + picture + " host.svg{w = 1000, h = 1000, svg = p} host.svg{x = 5, w = 1000, h = 1000, svg = p}",
         nullptr},
        {"two pictures past the pixels", 48u << 20, 1500 * 1000,
         "local p = " + picture + " host.svg{w = 1000, h = 1000, svg = p} host.svg{w = 1000, h = 999, svg = p}",
         "pictures over the module's pixel allowance"},
        {"a picture past the memory", 2u << 20, 8ll << 20, "host.svg{w = 1000, h = 1000, svg = " + picture + "}",
         "pictures over the module's memory"},
        {"a text past the memory", 2u << 20, 8ll << 20,
         "host.text{w = 2000, h = 100, size = 100, text = ('котик '):rep(100)}", "text over the module's memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of the fixture's limits, so each case changes just these two and nothing carries
        // over to the next.
        rt::ModuleLimits small = limits;
        small.memoryBytes = c.memoryBytes;
        small.maxPixels = c.maxPixels;
        // Limits are given to a host when it is made, so each case needs a new one. The module of
        // the case before has been retired and swept by then.
        host = std::make_unique<rt::ModuleHost>(*runtime, *stores, random, small);
        logs.clear();
        rt::ModuleNode* m = load(c.source);
        ASSERT_NE(m, nullptr);
        if (c.stopped) {
            EXPECT_FALSE(m->running());
            EXPECT_EQ(linesWith(c.stopped).size(), 1u) << (logs.empty() ? "" : logs.back());
        } else {
            EXPECT_TRUE(m->running()) << m->stopReason();
        }
        runtime->stage().retire(*m);
        advance(50);
    }
}

TEST_F(ModuleHostileTest, AModuleOverItsShareOfTheFramesIsStopped) {
    // Each callback stays inside its own budget; together they take the frames.
    struct Case {
        const char* what;
        const char* source;
        // The budget is what a module may use of a frame again and again, with the stop coming
        // after 8 frames in a row over it; the limit is far higher. The cases at 8 and 40 do heavy
        // work, and those at 0.5 and 5000 keep the limit out of reach, so only the run of frames
        // can stop them.
        double frameBudgetMs, frameLimitMs;
        const char* why;
    };
    const Case cases[] = {
        {"a fast timer whose work is slow",
         "host.every(10, function() local x = 0 for i = 1, 4e6 do x = x + i end end)", 8, 40, "frame"},
        {"many frame handlers", "for i = 1, 32 do host.onFrame(function() for j = 1, 4e6 do end end) end", 8, 40,
         "frame"},
        {"many fast timers", "for i = 1, 64 do host.every(10, function() for j = 1, 4e6 do end end) end", 8, 40,
         "frame"},
        // Over the budget by a little, frame after frame, and never near the limit.
        {"a frame handler a little over the budget", "host.onFrame(function() for i = 1, 1e6 do end end)", 0.5, 5000,
         "of each of 8 frames in a row"},
        {"a timer a little over the budget", "host.every(10, function() for i = 1, 1e6 do end end)", 0.5, 5000,
         "of each of 8 frames in a row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::ModuleLimits generous = limits;
        // About 1.1 trillion instructions per callback: the instruction budget cannot be what ends
        // the module, which leaves the frame accounting to do it.
        generous.instructionsPerCallback = 1ll << 40;
        generous.frameBudgetMs = c.frameBudgetMs;
        generous.frameLimitMs = c.frameLimitMs;
        host = std::make_unique<rt::ModuleHost>(*runtime, *stores, random, generous);
        logs.clear();
        rt::ModuleNode* m = load(std::string("host.rect{name='mine', w=10, h=10}\n") + c.source);
        ASSERT_NE(m, nullptr);
        // Forty frames leave ample room for the 8 in a row that the slow cases need. The loop ends
        // as soon as the module is stopped.
        for (int i = 0; i < 40 && m->running(); ++i) advance(1000.0 / 30);
        EXPECT_FALSE(m->running());
        // Must end the test on failure, because the next lines index logs[0].
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("module 'test' stopped:"), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find(c.why), std::string::npos) << logs[0];
        EXPECT_EQ(m->find("mine"), nullptr);
        runtime->stage().retire(*m);
        advance(50);
    }
}

TEST_F(ModuleHostileTest, ATimerFiresOnceAFrameAndDropsMissedPeriods) {
    // `n` is a global of the module, so the timer and the frame handler share it; the frame
    // handler copies it to the store where the test can read it.
    rt::ModuleNode* m = load("n = 0 host.every(10, function() n = n + 1 end)\n"
                             "host.onFrame(function() host.store('/localhost', '/'):set('n', n) end)");
    ASSERT_NE(m, nullptr);
    // A long stall between two frames, as a busy game would have.
    runtime->frame(runtime->now() + 1000.0 / 30);
    // Frames are run directly so the test sets their length. This one spans 3000 ms, or 300
    // periods of the 10 ms timer; catching up would give a count of about 300.
    runtime->frame(runtime->now() + 3000);
    runtime->frame(runtime->now() + 1000.0 / 30);
    EXPECT_TRUE(m->running()) << m->stopReason();
    auto n = rt::toWholeNumber(shared()->get("n"));
    // Three frames allow at most three firings. The range leaves open whether the timer or the
    // frame handler runs first within a frame.
    EXPECT_LE(n, 3);
    EXPECT_GE(n, 1);
}

TEST_F(ModuleHostileTest, SlowInstructionsMeetTheTimeBackstop) {
    // Comparing megabyte strings costs far more than one instruction each.
    rt::ModuleLimits slow = limits;
    // Puts the instruction count out of reach, so only the clock can stop the loop.
    slow.instructionsPerCallback = 1ll << 50;
    slow.millisecondsPerCallback = 5;
    slow.millisecondsToLoad = 5;
    host = std::make_unique<rt::ModuleHost>(*runtime, *stores, random, slow);
    // The two strings are equal but built separately, so each comparison has to read all 4,000,000
    // bytes. With one string held in both variables it would end at once and the test would lose
    // its slowness.
    rt::ModuleNode* m = load("local a, b = ('x'):rep(4000000), ('x'):rep(4000000) while true do local _ = a == b end");
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->running());
    EXPECT_EQ(linesWith("ran past its time budget").size(), 1u);
}

TEST_F(ModuleHostileTest, EachCountLimitAllowsExactlyItsNumber) {
    struct Case {
        const char* what;
        const char* make;  // one more of the counted thing
        // A pointer to the member to lower, which lets one loop body test limits held in different
        // fields.
        int rt::ModuleLimits::*limit;
    };
    // Repeating and one-shot timers draw on the same limit.
    const Case cases[] = {
        {"timers", "host.every(1000, function() end)", &rt::ModuleLimits::maxTimers},
        {"one-shot timers", "host.after(1000, function() end)", &rt::ModuleLimits::maxTimers},
        {"frame handlers", "host.onFrame(function() end)", &rt::ModuleLimits::maxFrameHandlers},
        {"objects", "host.rect{w = 1, h = 1}", &rt::ModuleLimits::maxObjects},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::ModuleLimits few = limits;
        // With a limit of 3 and four attempts, the fourth raises an error, pcall catches it and
        // the loop breaks with made = 3. A limit off by one would show as 2 or 4.
        few.*c.limit = 3;
        host = std::make_unique<rt::ModuleHost>(*runtime, *stores, random, few);
        // Stores are opened per host, so the new one needs this before the module can report its
        // count.
        host->allowStore("/localhost", "/");
        logs.clear();
        // Makes as many as it is let, up to one past the limit, and stores how many.
        const std::string source = std::string("local made = 0\n"
                                               "for i = 1, 4 do\n"
                                               "  if not pcall(function() ") +
                                   c.make +
                                   " end) then break end\n"
                                   "  made = made + 1\n"
                                   "end\n"
                                   "host.store('/localhost', '/'):set('made', made)\n";
        rt::ModuleNode* m = load(source);
        ASSERT_NE(m, nullptr);
        // The module survives the refused call because it caught the error. For objects, three
        // rectangles fit, so the module's own node does not count towards the limit.
        EXPECT_EQ(rt::toWholeNumber(shared()->get("made")), 3);
        runtime->stage().retire(*m);
        advance(50);
    }
}
