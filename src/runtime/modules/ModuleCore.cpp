#include "runtime/modules/ModuleCore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <lua.hpp>

#include "runtime/core/Log.h"
#include "runtime/core/ThreadClock.h"
#include "runtime/scene/Stage.h"
#include "runtime/store/LocalStore.h"
#include "runtime/time/Timer.h"

namespace rt {
namespace {

struct ChunkSource {
    const char* data;
    size_t size;
    const char* chunkName;
};

std::string clip(std::string s, size_t n) {
    if (s.size() > n) {
        s.resize(n);
        s += "…";
    }
    for (char& ch : s)
        if (ch == '\n' || ch == '\r') ch = ' ';
    return s;
}

}  // namespace

ModuleCore::ModuleCore(std::string name, ModuleServices services)
    : m_name(std::move(name)), m_services(std::move(services)) {}

ModuleCore::~ModuleCore() {
    stop({}, false);
    closeState();
}

ModuleCore* ModuleCore::of(lua_State* L) {
    return *static_cast<ModuleCore**>(lua_getextraspace(L));
}

void* ModuleCore::allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* c = static_cast<ModuleCore*>(ud);
    if (!ptr) osize = 0;  // then osize tells the kind of object, not a size
    if (nsize == 0) {
        std::free(ptr);
        c->m_used -= osize;
        return nullptr;
    }
    if (nsize > osize) {
        const size_t growth = nsize - osize;
        if (!c->hostCall) {
            // A spent module gets nothing more: Lua raises at once, instead of
            // copying megabytes until the hook next looks.
            if (c->m_budgetSpent) return nullptr;
            c->m_allocatedThisCall += growth;
            if (c->m_allocatedThisCall > c->limits().allocatedBytesPerCallback) {
                c->spend("allocation budget");
                return nullptr;
            }
        }
        const size_t cap = c->limits().memoryBytes + (c->hostCall ? kHostSlackBytes : 0);
        if (c->m_used + c->externalBytes() + growth > cap) return nullptr;
    }
    void* p = std::realloc(ptr, nsize);
    if (!p) {
        // Lua counts on a shrink never failing; the old block is still good.
        return nsize <= osize ? ptr : nullptr;
    }
    c->m_used = c->m_used - osize + nsize;
    return p;
}

void ModuleCore::spend(const char* what) {
    if (m_budgetSpent) return;
    m_budgetSpent = true;
    m_spentWhat = what;
}

void ModuleCore::countHook(lua_State* L, lua_Debug*) {
    ModuleCore* c = of(L);
    if (!c->m_budgetSpent) {
        c->m_budgetLeft -= kHookEvery;
        if (c->m_budgetLeft <= 0) {
            c->spend("instruction budget");
        } else {
            // The wall clock is cheap to read; only when it says a limit is passed
            // is the module's own processor time asked, so that the machine pausing
            // the game (another program, a slow moment) is never taken for the module.
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c->m_callStart).count();
            const bool frameLimited = !c->m_inMain;
            if (ms > c->callMs() || (frameLimited && c->m_frameMs + ms > c->limits().frameLimitMs)) {
                ms = threadCpuMs() - c->m_callCpuStart;
                if (ms > c->callMs())
                    c->spend("time budget");
                else if (frameLimited && c->m_frameMs + ms > c->limits().frameLimitMs)
                    c->spend("frame budget");
            }
        }
    }
    if (c->m_budgetSpent) {
        // From now on every instruction of every coroutine raises, so neither a
        // pcall in a loop nor a coroutine can run on past the budget.
        lua_sethook(L, &ModuleCore::countHook, LUA_MASKCOUNT, 1);
        luaL_error(L, "module stopped: %s spent", c->m_spentWhat);
    }
}

int ModuleCore::setupProtected(lua_State* L) {
    auto* src = static_cast<const ChunkSource*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    installSandbox(L);
    lua_newtable(L);
    installHostObjects(L);
    installHostServices(L);
    lua_setglobal(L, "host");
    lua_newtable(L);
    of(L)->objectsRef = luaL_ref(L, LUA_REGISTRYINDEX);
    // Text only: a precompiled chunk could break the virtual machine's own checks.
    if (luaL_loadbufferx(L, src->data, src->size, src->chunkName, "t") != LUA_OK) return lua_error(L);
    of(L)->m_mainRef = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

bool ModuleCore::compile(std::string_view source) {
    m_L = lua_newstate(&ModuleCore::allocate, this);
    if (!m_L) {
        logLine("module '" + m_name + "': cannot make its Lua state");
        return false;
    }
    *static_cast<ModuleCore**>(lua_getextraspace(m_L)) = this;
    lua_sethook(m_L, &ModuleCore::countHook, LUA_MASKCOUNT, kHookEvery);
    std::string chunkName = "=" + m_name;
    ChunkSource src{source.data(), source.size(), chunkName.c_str()};
    beginCall();
    lua_pushcfunction(m_L, &ModuleCore::setupProtected);
    lua_pushlightuserdata(m_L, &src);
    int status = lua_pcall(m_L, 1, 0, 0);
    if (status != LUA_OK) {
        std::string msg = lua_type(m_L, -1) == LUA_TSTRING ? lua_tostring(m_L, -1) : "not enough memory";
        logLine("module '" + m_name + "' not loaded: " + clip(msg, 300));
        m_stopped = true;
        m_stopReason = "not loaded";
        closeState();
        return false;
    }
    return true;
}

void ModuleCore::beginCall() {
    m_budgetLeft = limits().instructionsPerCallback;
    m_allocatedThisCall = 0;
    m_callStart = std::chrono::steady_clock::now();
    m_callCpuStart = threadCpuMs();
}

void ModuleCore::runMain() {
    // The main chunk is the module's loading: it has its callback's budget, not a frame's.
    m_inMain = true;
    callRef(m_mainRef);
    m_inMain = false;
    if (running()) startFrameHandlers(*this);
}

double ModuleCore::msLeft() const {
    const double elapsed = m_depth > 0 ? threadCpuMs() - m_callCpuStart : 0;
    double left = callMs() - elapsed;
    if (!m_inMain) left = std::min(left, limits().frameLimitMs - m_frameMs - elapsed);
    return left;
}

size_t ModuleCore::externalBytes() const {
    return size_t(pixelsUsed) * 4 + objects.size() * kObjectBytes + callbacks.size() * kCallbackBytes +
           stores.size() * kStoreBytes;
}

void ModuleCore::releasePicture(Object& obj) {
    if (obj.pictureKey.empty()) return;
    auto it = pictures.find(obj.pictureKey);
    obj.pictureKey.clear();
    if (it == pictures.end() || --it->second.users > 0) return;
    pixelsUsed -= (long long)it->second.bitmap->width() * it->second.bitmap->height();
    pictures.erase(it);
}

void ModuleCore::forget(Object& obj) {
    releasePicture(obj);
    pixelsUsed -= obj.textPixels;
    obj.textPixels = 0;
    drawNsUsed -= obj.drawNs;
    obj.drawNs = 0;
}

double ModuleCore::drawingMs() const {
    double ns = 0;
    for (const auto& [id, obj] : objects) {
        const Node* n = obj.node.get();
        bool shown = n != nullptr;
        for (; shown && n && n != m_owner; n = n->parent()) shown = n->shownOnFrame() && n->alpha() > 0;
        if (shown) ns += obj.drawNs;
    }
    return ns / 1e6;
}

bool ModuleCore::closeFrame() {
    const double spent = m_frameMs + drawingMs();
    m_frameMs = 0;
    m_hostCalls = 0;
    ++m_frameIndex;
    const ModuleLimits& l = limits();
    m_framesOver = spent > l.frameBudgetMs ? m_framesOver + 1 : 0;
    char why[128];
    if (spent > l.frameLimitMs)
        std::snprintf(why, sizeof why, "took %.0f ms of one frame (the limit is %.0f ms)", spent, l.frameLimitMs);
    else if (m_framesOver >= l.framesOverBudget)
        std::snprintf(why, sizeof why, "took more than %.0f ms of each of %d frames in a row", l.frameBudgetMs,
                      m_framesOver);
    else
        return true;
    stop(why, true);
    return false;
}

void ModuleCore::callRef(int ref, const std::function<int(lua_State*)>& pushArgs) {
    if (!running() || ref < 0) return;
    lua_State* L = m_L;
    if (!lua_checkstack(L, 8)) {
        stop("out of stack", true);
        return;
    }
    const int base = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    int nargs = pushArgs ? pushArgs(L) : 0;
    // A nested call (host code that led back into the module) shares the budget
    // of the call it is part of.
    const bool outer = m_depth == 0;
    if (outer) beginCall();
    ++m_depth;
    int status = lua_pcall(L, nargs, 0, 0);
    --m_depth;
    // The whole call goes on the frame's account: the module's own code and every
    // host call it made.
    if (outer && !m_inMain)
        m_frameMs += threadCpuMs() - m_callCpuStart;
    endCall(status, base);
}

void ModuleCore::endCall(int status, int base) {
    if (status != LUA_OK) {
        std::string why;
        if (m_budgetSpent)
            why = std::string("ran past its ") + m_spentWhat;
        else if (status == LUA_ERRMEM)
            why = "ran out of memory";
        else if (lua_type(m_L, -1) == LUA_TSTRING)
            why = "error: " + clip(lua_tostring(m_L, -1), 300);
        else
            why = std::string("error: (a ") + luaL_typename(m_L, -1) + " value)";
        lua_settop(m_L, base);
        stop(why, true);
    } else {
        lua_settop(m_L, base);
        // A coroutine that spent the budget may have let the caller return.
        if (m_budgetSpent) stop(std::string("ran past its ") + m_spentWhat, true);
    }
    if (m_depth == 0 && m_closePending) closeState();
}

void ModuleCore::stop(const std::string& why, bool clearObjects) {
    if (m_stopped) return;
    m_stopped = true;
    m_stopReason = why.empty() ? "taken off" : why;
    if (!why.empty()) logLine("module '" + m_name + "' stopped: " + why);
    for (auto& [id, cb] : callbacks) {
        if (cb.timer) {
            cb.timer->stop();
            cb.timer->removeAllListeners();
        }
    }
    callbacks.clear();
    timerCount = frameHandlerCount = 0;
    if (m_owner) {
        m_owner->removeListener(EventType::EnterFrame, "moduleFrame");
        m_owner->removeListener(EventType::FrameSeen, "moduleFrame");
    }
    for (auto& [id, obj] : objects)
        if (Node* n = obj.node.get()) n->removeListener(EventType::Tap, "moduleTap");
    if (clearObjects && m_owner) {
        Stage* stage = m_owner->stage();
        while (!m_owner->children().empty()) {
            Node& child = *m_owner->children().back();
            // On the display a tap may still be running on the object: it dies at the sweep.
            if (stage)
                stage->retire(child);
            else
                m_owner->removeChild(child);
        }
    }
    objects.clear();
    pictures.clear();
    pixelsUsed = 0;
    drawNsUsed = 0;
    stores.clear();
    if (m_depth == 0)
        closeState();
    else
        m_closePending = true;
}

void ModuleCore::closeState() {
    if (!m_L) return;
    lua_close(m_L);
    m_L = nullptr;
    m_closePending = false;
}

void ModuleCore::log(std::string_view text) {
    if (m_logLines > limits().maxLogLines) return;
    ++m_logLines;
    if (m_logLines > limits().maxLogLines) {
        logLine("module '" + m_name + "': further log lines dropped");
        return;
    }
    logLine("module '" + m_name + "': " + clip(std::string(text), limits().maxTextBytes));
}

namespace {
int unrefProtected(lua_State* L) {
    luaL_unref(L, LUA_REGISTRYINDEX, static_cast<int>(lua_tointeger(L, 1)));
    return 0;
}
}  // namespace

void ModuleCore::unref(int ref) {
    if (!m_L || ref < 0 || !lua_checkstack(m_L, 2)) return;
    lua_pushcfunction(m_L, &unrefProtected);
    lua_pushinteger(m_L, ref);
    if (lua_pcall(m_L, 1, 0, 0) != LUA_OK) lua_pop(m_L, 1);
}

void ModuleCore::endCallback(int id) {
    auto it = callbacks.find(id);
    if (it == callbacks.end()) return;
    Callback cb = it->second;
    callbacks.erase(it);
    if (cb.timer) {
        cb.timer->stop();
        cb.timer->removeAllListeners();
        --timerCount;
    } else {
        // The last frame handler gone, the module no longer needs frames of its own.
        if (--frameHandlerCount == 0 && running()) startFrameHandlers(*this);
    }
    unref(cb.ref);
}

void ModuleCore::runFrameHandlers() {
    std::vector<std::pair<int, int>> due;
    for (const auto& [id, cb] : callbacks)
        if (!cb.timer) due.emplace_back(id, cb.ref);
    for (const auto& [id, ref] : due) {
        if (!running()) return;
        // A handler may have ended another one during this frame.
        if (!callbacks.count(id)) continue;
        callRef(ref);
    }
}

void startFrameHandlers(ModuleCore& core) {
    if (!core.m_owner) return;
    // With frame handlers the module wants every frame. Without, only its account
    // is closed, which needs just the frames that run anyway: a module that waits
    // on its timers and taps lets the game sleep between them.
    const bool wantsFrames = core.frameHandlerCount > 0;
    core.m_owner->removeListener(wantsFrames ? EventType::FrameSeen : EventType::EnterFrame, "moduleFrame");
    std::weak_ptr<ModuleCore> weak = core.weak_from_this();
    core.m_owner->addListener(wantsFrames ? EventType::EnterFrame : EventType::FrameSeen, "moduleFrame", [weak](Event&) {
        auto c = weak.lock();
        if (!c || !c->running()) return;
        guarded(*c, [&] {
            if (c->closeFrame()) c->runFrameHandlers();
        });
    });
}

void guarded(ModuleCore& core, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::bad_alloc&) {
        core.stop("ran the game out of memory", true);
    } catch (const std::exception& e) {
        core.stop(std::string("failed: ") + e.what(), true);
    }
}

}  // namespace rt
