// host.onFrame, host.after, host.every, host.random, host.store and host.log:
// what a module may ask of the game besides its own objects.
#include <algorithm>
#include <cmath>

#include "runtime/Runtime.h"
#include "runtime/modules/HostApi.h"
#include "runtime/store/LocalStore.h"
#include "runtime/store/StoreManager.h"
#include "runtime/time/Timer.h"

namespace rt {
namespace {

using namespace hostapi;

// Counted in bytes, so a key in two-byte UTF-8 letters holds 32 of them.
constexpr size_t kMaxKeyBytes = 64;
// No timer faster than this: a period of 0 would fire without end in one step.
constexpr double kMinPeriodMs = 10;
// One day, 86,400,000 ms.
constexpr double kMaxPeriodMs = 24.0 * 3600 * 1000;

int handleFor(lua_State* L, int id) {
    pushRef(L, HandleType, id);
    return 1;
}

// The checks up to here raise directly, which is allowed because no C++ object with a destructor
// exists yet. settop leaves the function on top for luaL_ref to take.
int hostOnFrame(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 1);
    ModuleCore& c = *ModuleCore::of(L);
    if (c.frameHandlerCount >= c.limits().maxFrameHandlers) return luaL_error(L, "too many frame handlers");
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    int id = c.nextCallbackId++;
    enter(L);
    try {
        // An entry without a timer is a frame handler; startTimer() stores its timer in the same
        // place. Both kinds share one id sequence, so a handle's id is enough to stop either.
        c.callbacks[id] = ModuleCore::Callback{nullptr, ref};
        ++c.frameHandlerCount;
        startFrameHandlers(c);
    } catch (const std::exception&) {
        c.pendingError = "cannot add the frame handler";
    }
    leave(c);
    raisePending(L, c);
    return handleFor(L, id);
}

int startTimer(lua_State* L, bool repeat) {
    double ms = luaL_checknumber(L, 1);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_settop(L, 2);
    ModuleCore& c = *ModuleCore::of(L);
    if (c.timerCount >= c.limits().maxTimers) return luaL_error(L, "too many timers");
    // Must come before the clamp, which would let NaN through.
    if (!std::isfinite(ms)) return luaL_argerror(L, 1, "a finite number of milliseconds");
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    int id = c.nextCallbackId++;
    enter(L);
    try {
        // The period is clamped, not refused: after(0, f) waits 10 ms. The count is 1 for after()
        // and 0 for every(), which goes on until stopped.
        auto timer =
            c.services().runtime->scheduler().createTimer(std::clamp(ms, kMinPeriodMs, kMaxPeriodMs), repeat ? 0 : 1);
        // The timer's listener must not own the module, whose callback table holds the timer; a
        // strong pointer would close a cycle and neither would be freed.
        std::weak_ptr<ModuleCore> weak = c.weak_from_this();
        timer->addListener(EventType::Timer, "moduleTimer", [weak, id, repeat](Event&) {
            auto core = weak.lock();
            if (!core || !core->running()) return;
            guarded(*core, [&] {
                // A node taken off the scene without a stop still ends its module here.
                if (!core->owner() || !core->owner()->stage()) {
                    core->stop({}, false);
                    return;
                }
                // Looked up again at each firing, because the script may have stopped this
                // callback since the last one.
                auto it = core->callbacks.find(id);
                if (it == core->callbacks.end()) return;
                // Once a frame at most: periods missed while the game was busy are
                // dropped, not caught up one after another.
                if (it->second.firedOnFrame == core->frameIndex()) return;
                // Marked before the call into Lua, while the iterator is certainly good. The
                // script may stop its own handle during the call, so afterwards the entry is
                // reached by id and not through `it`.
                it->second.firedOnFrame = core->frameIndex();
                core->callRef(it->second.ref);
                if (!repeat) core->endCallback(id);
            });
        });
        c.callbacks[id] = ModuleCore::Callback{timer, ref};
        ++c.timerCount;
        // Started last, when the entry its listener looks up is already in the table.
        timer->start();
    } catch (const std::exception&) {
        c.pendingError = "cannot start the timer";
    }
    leave(c);
    raisePending(L, c);
    return handleFor(L, id);
}

int hostAfter(lua_State* L) {
    return startTimer(L, false);
}
int hostEvery(lua_State* L) {
    return startTimer(L, true);
}

// Does not pass through enter(), so a module that has used up its host calls for the frame can
// still stop a timer.
int handleStop(lua_State* L) {
    int id = static_cast<HostRef*>(luaL_checkudata(L, 1, HandleType))->id;
    ModuleCore& c = *ModuleCore::of(L);
    c.endCallback(id);
    return 0;
}

int hostLog(lua_State* L) {
    size_t len = 0;
    const char* s = luaL_checklstring(L, 1, &len);
    ModuleCore& c = enter(L);
    try {
        c.log(std::string_view(s, len));
    } catch (const std::exception&) {
    }
    leave(c);
    return 0;
}

int storeGet(lua_State* L);
int storeSet(lua_State* L);
int storeFlush(lua_State* L);

// A store is a table of three functions bound to it, so both store:get(k) and
// store.get(k) work: a module author may write either.
int hostStore(lua_State* L) {
    size_t nl = 0, pl = 0;
    const char* name = luaL_checklstring(L, 1, &nl);
    const char* path = luaL_optlstring(L, 2, "", &pl);
    ModuleCore& c = enter(L);
    int index = -1;
    int tableRef = LUA_NOREF;
    try {
        std::string n(name, nl), p(path, pl);
        // A store is known by its name and path together; the same name with another path is a
        // separate one.
        for (size_t i = 0; i < c.stores.size() && index < 0; ++i)
            if (c.stores[i].name == n && c.stores[i].path == p) index = int(i);
        if (index >= 0) {
            tableRef = c.stores[size_t(index)].tableRef;
        } else {
            const auto& allowed = c.services().allowedStores;
            if (std::find(allowed.begin(), allowed.end(), std::make_pair(n, p)) != allowed.end()) {
                c.stores.push_back(ModuleCore::OpenStore{n, p, c.services().stores->open(n, p)});
                index = int(c.stores.size()) - 1;
            } else {
                c.log("store '" + n + "' is not open to modules");
            }
        }
    } catch (const std::exception&) {
    }
    leave(c);
    if (index < 0) {
        lua_pushnil(L);
        return 1;
    }
    // The same store gives the same handle back: asking again keeps nothing more.
    if (tableRef != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
        return 1;
    }
    // Built after leave(), as creating tables and closures may raise. The C++ strings are gone by
    // then, and `fns` holds plain pointers that need no destructor.
    lua_createtable(L, 0, 3);
    const std::pair<const char*, lua_CFunction> fns[] = {{"get", storeGet}, {"set", storeSet}, {"flush", storeFlush}};
    for (const auto& [fname, fn] : fns) {
        // Each function carries the store's position in c.stores as its upvalue, so entries must
        // keep their order for as long as scripts hold these tables.
        lua_pushinteger(L, index);
        lua_pushcclosure(L, fn, 1);
        lua_setfield(L, -2, fname);
    }
    // luaL_ref pops the value it stores, so a copy goes in and the original stays as the result.
    lua_pushvalue(L, -1);
    c.stores[size_t(index)].tableRef = luaL_ref(L, LUA_REGISTRYINDEX);
    return 1;
}

// store:get(k) passes the store table first and puts the key at 2, while store.get(k) has it at 1.
// A key is never a table, so the type of the first argument decides.
int firstArg(lua_State* L) {
    return lua_type(L, 1) == LUA_TTABLE ? 2 : 1;
}

// Returns null for a position outside the list as well as for an entry without a store, and
// callers report both as closed.
LocalStore* storeOf(lua_State* L, ModuleCore& c) {
    lua_Integer i = lua_tointeger(L, lua_upvalueindex(1));
    if (i < 0 || i >= lua_Integer(c.stores.size())) return nullptr;
    return c.stores[size_t(i)].store.get();
}

int storeGet(lua_State* L) {
    int k = firstArg(L);
    size_t kl = 0;
    const char* key = luaL_checklstring(L, k, &kl);
    ModuleCore& c = enter(L);
    int pushed = 0;
    try {
        LocalStore* s = storeOf(L, c);
        if (s) {
            auto v = s->get(std::string(key, kl));
            if (v && v->isText())
                lua_pushlstring(L, v->asText().data(), v->asText().size());
            else if (v)
                lua_pushinteger(L, v->asNumber());
            // Tells a pushed value from a missing key; a missing key, or a read that threw before
            // pushing, gives nil.
            pushed = v ? 1 : 0;
        } else {
            c.pendingError = "the store is closed";
        }
    } catch (const std::exception&) {
    }
    leave(c);
    raisePending(L, c);
    if (!pushed) lua_pushnil(L);
    return 1;
}

int storeSet(lua_State* L) {
    int k = firstArg(L);
    size_t kl = 0;
    const char* key = luaL_checklstring(L, k, &kl);
    // The exact type decides how the value is stored: 5 is kept as a number and "5" as text, and
    // storeGet() gives each back in its own form.
    int vt = lua_type(L, k + 1);
    luaL_argexpected(L, vt == LUA_TSTRING || vt == LUA_TNUMBER, k + 1, "string or whole number");
    bool isText = vt == LUA_TSTRING;
    lua_Integer number = 0;
    if (!isText) {
        if (!lua_isinteger(L, k + 1)) {
            double d = lua_tonumber(L, k + 1);
            // Floats with a whole value are taken, so 3.0 is stored as 3 and 3.5 is refused. The
            // limit of 9.0e18 stays below the largest 64-bit integer, about 9.22e18, which keeps
            // the cast defined.
            if (!(std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18))
                return luaL_argerror(L, k + 1, "a whole number");
            number = lua_Integer(d);
        } else {
            number = lua_tointeger(L, k + 1);
        }
    }
    size_t vl = 0;
    const char* text = isText ? lua_tolstring(L, k + 1, &vl) : nullptr;
    ModuleCore& c = enter(L);
    try {
        LocalStore* s = storeOf(L, c);
        if (!s)
            c.pendingError = "the store is closed";
        else if (kl == 0 || kl > kMaxKeyBytes)
            c.pendingError = "a key is 1 to 64 bytes";
        else if (isText && vl > c.limits().maxTextBytes)
            c.pendingError = "value too long for a store";
        else {
            std::string keyText(key, kl);
            // Only keys the store lacks count against the allowance, one counter for all the
            // module's stores. With a limit of 100, the 101st new key is refused while existing
            // keys can still be changed.
            bool added = !s->get(keyText).has_value();
            if (added && c.storeKeysAdded >= c.limits().maxStoreKeys) {
                c.pendingError = "too many new keys";
            } else {
                if (added) ++c.storeKeysAdded;
                s->set(keyText, isText ? StoreValue::text(std::string(text, vl)) : StoreValue::number(number));
            }
        }
    } catch (const std::exception&) {
        c.pendingError = "cannot write the store";
    }
    leave(c);
    raisePending(L, c);
    return 0;
}

// A closed store raises an error, but a flush that fails or throws returns false, so the script
// can try again.
int storeFlush(lua_State* L) {
    ModuleCore& c = enter(L);
    bool ok = false;
    try {
        if (LocalStore* s = storeOf(L, c))
            ok = s->flush();
        else
            c.pendingError = "the store is closed";
    } catch (const std::exception&) {
    }
    leave(c);
    raisePending(L, c);
    lua_pushboolean(L, ok);
    return 1;
}

}  // namespace

void installHostServices(lua_State* L) {
    static const luaL_Reg handleMethods[] = {{"stop", handleStop}, {nullptr, nullptr}};
    defineType(L, HandleType, handleMethods);
    static const luaL_Reg services[] = {{"onFrame", hostOnFrame}, {"after", hostAfter}, {"every", hostEvery},
                                        {"log", hostLog},         {"store", hostStore}, {nullptr, nullptr}};
    luaL_setfuncs(L, services, 0);
    // The host table must be on top at entry. With math and its random above it, setfield at -3
    // reaches the host table, and the pop then removes math. The math library has to be loaded
    // before this runs.
    lua_getglobal(L, "math");
    lua_getfield(L, -1, "random");
    lua_setfield(L, -3, "random");
    lua_pop(L, 1);
    lua_pushinteger(L, Runtime::StageWidth);
    lua_setfield(L, -2, "width");
    lua_pushinteger(L, Runtime::StageHeight);
    lua_setfield(L, -2, "height");
}

}  // namespace rt
