#pragma once
// Helpers shared by the host functions: the userdata that stands for a host
// thing in Lua, and the discipline that keeps Lua errors away from C++ objects.
#include <lua.hpp>
#include <string>

#include "runtime/modules/ModuleCore.h"

namespace rt::hostapi {

inline constexpr const char* ObjectType = "hc.object";
inline constexpr const char* HandleType = "hc.handle";

// What a Lua value of ObjectType or HandleType holds.
struct HostRef {
    int id;
};

// Lua raises with longjmp, which would skip C++ destructors; so a host function
// reads its arguments first, then does its C++ work between enter() and leave()
// (where the allocator does not refuse and nothing raises), and raises only after.
// Each host call counts on the frame's account; past the allowance it raises here,
// before any C++ object of the call exists.
inline ModuleCore& enter(lua_State* L) {
    ModuleCore& c = *ModuleCore::of(L);
    if (!c.countHostCall())
        luaL_error(L, "more than %d host calls in one frame", c.limits().maxHostCallsPerFrame);
    c.hostCall = true;
    c.pendingError.clear();
    return c;
}
inline void leave(ModuleCore& c) {
    c.hostCall = false;
}
// Raises the pending error, if any (call after leave()).
inline void raisePending(lua_State* L, ModuleCore& c) {
    if (!c.pendingError.empty()) luaL_error(L, "%s", c.pendingError.c_str());
}

// Pushes a new userdata of `type` for `id`.
void pushRef(lua_State* L, const char* type, int id);
// Makes the metatable of `type` with `methods`, methods reached through __index.
void defineType(lua_State* L, const char* type, const luaL_Reg* methods);

}  // namespace rt::hostapi
