#pragma once
// The inside of one loaded module: its Lua state with the memory cap and the
// instruction budget, the objects and timers it made, and the stop that ends them all.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/gfx/Bitmap.h"
#include "runtime/modules/ModuleHost.h"
#include "runtime/scene/Node.h"

struct lua_State;
struct lua_Debug;

namespace rt {

class Runtime;
class StoreManager;
class Random;
class Timer;
class LocalStore;

struct ModuleServices {
    Runtime* runtime = nullptr;
    StoreManager* stores = nullptr;
    Random* random = nullptr;
    ModuleLimits limits;
    std::vector<std::pair<std::string, std::string>> allowedStores;
};

class ModuleCore : public std::enable_shared_from_this<ModuleCore> {
public:
    ModuleCore(std::string name, ModuleServices services);
    ~ModuleCore();
    ModuleCore(const ModuleCore&) = delete;
    ModuleCore& operator=(const ModuleCore&) = delete;

    // Makes the sandboxed state and compiles the chunk; false with a log line.
    bool compile(std::string_view source);
    void bind(Node* owner) { m_owner = owner; }
    Node* owner() const { return m_owner; }

    void runMain();
    // Calls the Lua function under registry reference `ref` with a fresh budget.
    // `pushArgs` pushes the arguments (with lua_rawgeti and the like, which
    // cannot fail) and returns how many.
    void callRef(int ref, const std::function<int(lua_State*)>& pushArgs = {});
    // Ends callbacks and timers; clearObjects also takes the module's objects off.
    void stop(const std::string& why, bool clearObjects);
    bool running() const { return m_L != nullptr && !m_stopped; }
    const std::string& stopReason() const { return m_stopReason; }
    const std::string& name() const { return m_name; }
    const ModuleServices& services() const { return m_services; }
    const ModuleLimits& limits() const { return m_services.limits; }
    // One log line of the module's own, while it has lines left.
    void log(std::string_view text);

    // ---- what the host API keeps (HostObjects.cpp, HostServices.cpp) ----
    struct Object {
        NodeRef node;
        std::string svg;         // an SVG object's text, kept to draw it again at another size
        std::string pictureKey;  // its entry in `pictures`, or empty
        long long textPixels = 0;
        double drawNs = 0;  // what drawing it costs, by the cost model of pixels touched
        int tapRef = -2;    // LUA_NOREF
    };
    std::map<int, Object> objects;
    int nextObjectId = 1;
    int objectsRef = -2;  // registry table: object id -> its userdata

    // Rasterised pictures by text and size: drawn once, shared by every object
    // that shows the same one, counted once.
    struct Picture {
        std::shared_ptr<Bitmap> bitmap;
        int users = 0;
    };
    std::map<std::string, Picture> pictures;
    long long pixelsUsed = 0;  // of all pictures and text surfaces
    double drawNsUsed = 0;     // sum of the objects' drawNs
    void releasePicture(Object& obj);
    // Takes an object's pixels and drawing cost off the module's account.
    void forget(Object& obj);

    // Bytes the module holds outside its Lua heap; they count against its cap.
    size_t externalBytes() const;
    size_t heapBytes() const { return m_used; }

    struct Callback {
        std::shared_ptr<Timer> timer;  // null for a per-frame handler
        int ref = -2;
        long long firedOnFrame = -1;
    };
    std::map<int, Callback> callbacks;
    int nextCallbackId = 1;
    int timerCount = 0;
    int frameHandlerCount = 0;
    // Ends one timer or per-frame handler and frees its function.
    void endCallback(int id);
    // Frees a registry reference from C++ code, in protected mode.
    void unref(int ref);

    // One handle per store, however often the module asks for it.
    struct OpenStore {
        std::string name, path;
        std::shared_ptr<LocalStore> store;
        int tableRef = -2;
    };
    std::vector<OpenStore> stores;
    int storeKeysAdded = 0;

    // The frame the module's account is on; a repeating timer fires once in it at most.
    long long frameIndex() const { return m_frameIndex; }
    // What the running callback may still take: of its own budget and, outside the
    // loading, of the frame's limit. Work that would take longer is refused before it starts.
    double msLeft() const;
    // The wall time the running callback may take.
    double callMs() const { return m_inMain ? limits().millisecondsToLoad : limits().millisecondsPerCallback; }
    // False once the module has made its frame's allowance of host calls (its
    // loading has no such allowance).
    bool countHostCall() { return m_inMain || ++m_hostCalls <= limits().maxHostCallsPerFrame; }

    // While a host function's C++ code runs, the allocator allows a little over
    // the cap: a refusal there would unwind through C++ frames.
    bool hostCall = false;
    // A message that a host function raises once its C++ objects are gone.
    std::string pendingError;

    static ModuleCore* of(lua_State* L);

private:
    static void* allocate(void* ud, void* ptr, size_t osize, size_t nsize);
    static void countHook(lua_State* L, lua_Debug* ar);
    static int setupProtected(lua_State* L);
    void beginCall();
    void endCall(int status, int base);
    void closeState();
    void spend(const char* what);
    void runFrameHandlers();
    // Closes one frame's account (its callbacks and the drawing of its objects) and
    // stops the module when it went past its budget; false then.
    bool closeFrame();
    double drawingMs() const;

    std::string m_name;
    ModuleServices m_services;
    lua_State* m_L = nullptr;
    Node* m_owner = nullptr;
    int m_mainRef = -2;
    bool m_stopped = false;
    bool m_closePending = false;
    int m_depth = 0;
    std::string m_stopReason;
    int m_logLines = 0;

    size_t m_used = 0;
    size_t m_allocatedThisCall = 0;
    long long m_budgetLeft = 0;
    bool m_budgetSpent = false;
    const char* m_spentWhat = nullptr;
    std::chrono::steady_clock::time_point m_callStart;
    double m_callCpuStart = 0;

    // This frame's account in the game thread's processor time, and how many
    // frames in a row went past the budget.
    double m_frameMs = 0;
    int m_framesOver = 0;
    long long m_frameIndex = 0;
    int m_hostCalls = 0;
    bool m_inMain = false;

    friend void startFrameHandlers(ModuleCore& core);
};

// LuaSandbox.cpp: the safe libraries of a module's global table.
void installSandbox(lua_State* L);
// HostObjects.cpp and HostServices.cpp: the `host` table, on the stack top.
void installHostObjects(lua_State* L);
void installHostServices(lua_State* L);
// Puts the per-frame listener on the module's node: it closes the frame's account
// and runs the module's frame handlers. It listens for EnterFrame while the module
// has frame handlers, else for FrameSeen; called again whenever that changes.
void startFrameHandlers(ModuleCore& core);

// Runs work done for the module (its timers, taps, frames); whatever escapes as an
// exception stops that module, never the game.
void guarded(ModuleCore& core, const std::function<void()>& work);

// Instructions between two looks of the budget hook.
inline constexpr int kHookEvery = 100;
// The allowance over the cap while host code pushes its results.
inline constexpr size_t kHostSlackBytes = 1u << 20;
// What the game keeps for one object, timer or store of a module, besides pixels.
inline constexpr size_t kObjectBytes = 1024;
inline constexpr size_t kCallbackBytes = 512;
inline constexpr size_t kStoreBytes = 4096;

}  // namespace rt
