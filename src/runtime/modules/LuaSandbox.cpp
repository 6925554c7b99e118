// The libraries a module gets: the base functions that cannot reach outside the
// state or past the hook, and string, table, math, utf8 and coroutine with the
// few functions removed or bounded whose work runs in C where the hook never looks.
#include <cmath>
#include <lua.hpp>

#include "runtime/core/Random.h"
#include "runtime/modules/ModuleCore.h"

namespace rt {
namespace {

void removeField(lua_State* L, int table, const char* name) {
    lua_pushnil(L);
    lua_setfield(L, table, name);
}

// A finaliser runs with the hook switched off, so a module must not install one.
int safeSetmetatable(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int t = lua_type(L, 2);
    luaL_argexpected(L, t == LUA_TNIL || t == LUA_TTABLE, 2, "nil or table");
    if (t == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        int gc = lua_rawget(L, 2);
        lua_pop(L, 1);
        if (gc != LUA_TNIL) return luaL_error(L, "__gc metamethods are not allowed in modules");
    }
    if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL) return luaL_error(L, "cannot change a protected metatable");
    lua_settop(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

// load() for text only, short chunks only (parsing runs in C), in the module's
// own globals unless an environment is given.
int safeLoad(lua_State* L) {
    size_t len = 0;
    const char* s = luaL_checklstring(L, 1, &len);
    const char* chunkName = luaL_optstring(L, 2, "=(load)");
    if (len > ModuleCore::of(L)->limits().maxChunkBytes) {
        luaL_pushfail(L);
        lua_pushliteral(L, "chunk too long");
        return 2;
    }
    bool hasEnv = !lua_isnone(L, 4);
    if (luaL_loadbufferx(L, s, len, chunkName, "t") != LUA_OK) {
        luaL_pushfail(L);
        lua_insert(L, -2);
        return 2;
    }
    if (hasEnv) {
        lua_pushvalue(L, 4);
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return 1;
}

// string.rep checked first: an empty piece repeated 2^62 times loops in C for ever,
// and a huge result is refused before it is built.
int safeRep(lua_State* L) {
    size_t l = 0, lsep = 0;
    luaL_checklstring(L, 1, &l);
    lua_Integer n = luaL_checkinteger(L, 2);
    luaL_optlstring(L, 3, "", &lsep);
    if (n <= 0 || (l == 0 && lsep == 0)) {
        lua_pushliteral(L, "");
        return 1;
    }
    const double total = double(n) * double(l) + double(n - 1) * double(lsep);
    if (total > double(ModuleCore::of(L)->limits().memoryBytes)) return luaL_error(L, "resulting string too large");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// table.move walks its whole range in C even over empty tables.
int safeMove(lua_State* L) {
    lua_Integer f = luaL_checkinteger(L, 2);
    lua_Integer e = luaL_checkinteger(L, 3);
    if (e >= f) {
        lua_Unsigned count = lua_Unsigned(e) - lua_Unsigned(f);
        if (count >= (lua_Unsigned(1) << 20)) return luaL_error(L, "too many elements to move");
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Sorting runs in C, where the hook never looks: 400 000 entries took 170 ms in
// one call. Up to this many it stays within a few ms.
constexpr lua_Integer kMaxSortEntries = 1 << 14;
// Joining runs in C too, one entry after another.
constexpr lua_Unsigned kMaxConcatEntries = 1 << 18;
// The string functions that walk their whole input in C take at most this much.
constexpr size_t kMaxStringWork = 1u << 20;

int safeSort(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    if (luaL_len(L, 1) > kMaxSortEntries) return luaL_error(L, "table.sort of more than %d entries", int(kMaxSortEntries));
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 0);
    return 0;
}

int safeConcat(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_Integer i = luaL_optinteger(L, 3, 1);
    lua_Integer j = lua_isnoneornil(L, 4) ? luaL_len(L, 1) : luaL_checkinteger(L, 4);
    if (j >= i && lua_Unsigned(j) - lua_Unsigned(i) >= kMaxConcatEntries)
        return luaL_error(L, "table.concat of too many entries");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// Refuses a string argument longer than kMaxStringWork, then calls the original.
int boundedStringWork(lua_State* L) {
    for (int i = 1, n = lua_gettop(L); i <= n; ++i)
        if (lua_type(L, i) == LUA_TSTRING && lua_rawlen(L, i) > kMaxStringWork)
            return luaL_error(L, "string argument longer than %d bytes", int(kMaxStringWork));
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// math.random from the game's one source of random numbers.
int hostMathRandom(lua_State* L) {
    double v = ModuleCore::of(L)->services().random->next();
    lua_Integer low = 1, up = 0;
    switch (lua_gettop(L)) {
        case 0:
            lua_pushnumber(L, v);
            return 1;
        case 1:
            up = luaL_checkinteger(L, 1);
            break;
        case 2:
            low = luaL_checkinteger(L, 1);
            up = luaL_checkinteger(L, 2);
            break;
        default:
            return luaL_error(L, "wrong number of arguments");
    }
    luaL_argcheck(L, low <= up, lua_gettop(L), "interval is empty");
    double span = double(lua_Unsigned(up) - lua_Unsigned(low)) + 1.0;
    lua_Unsigned offset = lua_Unsigned(std::floor(v * span));
    lua_Unsigned maxOffset = lua_Unsigned(up) - lua_Unsigned(low);
    if (offset > maxOffset) offset = maxOffset;
    lua_pushinteger(L, lua_Integer(lua_Unsigned(low) + offset));
    return 1;
}

// print() goes to the game's log, with the module's name and its line allowance.
int hostPrint(lua_State* L) {
    int n = lua_gettop(L);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) luaL_addchar(&b, '\t');
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    ModuleCore& c = *ModuleCore::of(L);
    c.hostCall = true;
    try {
        c.log(std::string_view(s, len));
    } catch (const std::exception&) {
    }
    c.hostCall = false;
    return 0;
}

void wrapWithOriginal(lua_State* L, int table, const char* name, lua_CFunction wrapper) {
    lua_getfield(L, table, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setfield(L, table, name);
}

}  // namespace

void installSandbox(lua_State* L) {
    // Not io, os, package or debug: nothing that reaches files, processes or the
    // state's own insides.
    luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
    int g = lua_gettop(L);
    for (const char* name : {"dofile", "loadfile", "collectgarbage", "rawget", "rawset", "rawequal", "warn"})
        removeField(L, g, name);
    lua_pushcfunction(L, &safeLoad);
    lua_setfield(L, g, "load");
    lua_pushcfunction(L, &safeSetmetatable);
    lua_setfield(L, g, "setmetatable");
    lua_pushcfunction(L, &hostPrint);
    lua_setfield(L, g, "print");
    lua_pop(L, 1);

    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    int s = lua_gettop(L);
    // Pattern matching backtracks in C without limit; dump makes bytecode.
    for (const char* name : {"find", "match", "gmatch", "gsub", "dump"}) removeField(L, s, name);
    wrapWithOriginal(L, s, "rep", &safeRep);
    for (const char* name : {"byte", "format", "lower", "upper", "reverse", "pack", "unpack"})
        wrapWithOriginal(L, s, name, &boundedStringWork);
    lua_pop(L, 1);

    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    int t = lua_gettop(L);
    wrapWithOriginal(L, t, "move", &safeMove);
    wrapWithOriginal(L, t, "sort", &safeSort);
    wrapWithOriginal(L, t, "concat", &safeConcat);
    lua_pop(L, 1);

    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    int m = lua_gettop(L);
    removeField(L, m, "randomseed");
    lua_pushcfunction(L, &hostMathRandom);
    lua_setfield(L, m, "random");
    lua_pop(L, 1);

    luaL_requiref(L, LUA_UTF8LIBNAME, luaopen_utf8, 1);
    for (const char* name : {"len", "codepoint", "offset"}) wrapWithOriginal(L, lua_gettop(L), name, &boundedStringWork);
    lua_pop(L, 1);
    luaL_requiref(L, LUA_COLIBNAME, luaopen_coroutine, 1);
    lua_pop(L, 1);
}

}  // namespace rt
