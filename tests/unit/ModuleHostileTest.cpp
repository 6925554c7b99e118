// Modules that try to hang, exhaust or escape the game: each is stopped with one
// log line, takes its objects with it, and the game (and other modules) go on.
#include "ModuleTestFixture.h"
#include "runtime/store/LocalStore.h"

namespace {

struct Hostile {
    const char* what;
    const char* source;
};

const Hostile kHostile[] = {
    {"endless loop", "while true do end"},
    {"endless loop inside pcall", "while true do pcall(function() while true do end end) end"},
    {"pcall of an error in a loop", "while true do pcall(error, 'x') end"},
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
};

}  // namespace

class ModuleHostileTest : public ModuleFixture {};

TEST_F(ModuleHostileTest, EachIsStoppedWithOneLineAndTheGameGoesOn) {
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.what);
        logs.clear();
        // Something of its own on the scene, to see it cleared with the module.
        std::string source = std::string("host.rect{name='mine', x=0, y=0, w=10, h=10}\n") + h.source;
        rt::ModuleNode* m = load(source);
        ASSERT_NE(m, nullptr);
        runtime->stage().tap({25, 25});
        advance(200);
        EXPECT_FALSE(m->running());
        EXPECT_EQ(linesWith("module 'test' stopped").size(), 1u);
        EXPECT_EQ(logs.size(), 1u) << (logs.empty() ? "" : logs.back());
        EXPECT_EQ(m->find("mine"), nullptr);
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
        EXPECT_EQ(host->create("test", std::string(source, source[0] == '\x1b' ? 12 : 19)), nullptr);
        EXPECT_EQ(linesWith("module 'test' not loaded").size(), 1u);
    }
}

TEST_F(ModuleHostileTest, AMemoryErrorCaughtOnceLeavesTheModuleRunning) {
    // A module may handle its own failure: the heap is back under the cap after it.
    rt::ModuleNode* m = load(
        "local ok = pcall(function() local t = {} for i = 1, 1e9 do t[i] = ('x'):rep(100000) end end)\n"
        "host.store('/localhost', '/'):set('caught', ok and 'no' or 'yes')");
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
        "local r = math.random(3, 5) s:set('random', (r >= 3 and r <= 5) and 'in' or 'out')\n");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->running()) << m->stopReason();
    auto store = shared();
    EXPECT_EQ(rt::toText(store->get("rep")), "empty");
    EXPECT_EQ(rt::toText(store->get("rep2")), "ab,ab,ab");
    EXPECT_EQ(rt::toText(store->get("move")), "1123");
    EXPECT_EQ(store->get("load"), rt::StoreValue::number(42));
    EXPECT_EQ(rt::toText(store->get("random")), "in");
}

TEST_F(ModuleHostileTest, SlowInstructionsMeetTheTimeBackstop) {
    // Comparing megabyte strings costs far more than one instruction each.
    rt::ModuleLimits slow = limits;
    slow.instructionsPerCallback = 1ll << 50;
    slow.millisecondsPerCallback = 5;
    host = std::make_unique<rt::ModuleHost>(*runtime, *stores, random, slow);
    rt::ModuleNode* m = load("local a, b = ('x'):rep(4000000), ('x'):rep(4000000) while true do local _ = a == b end");
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->running());
    EXPECT_EQ(linesWith("ran past its time budget").size(), 1u);
}
