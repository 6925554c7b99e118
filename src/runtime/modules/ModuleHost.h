#pragma once
// Loads downloaded modules (Lua 5.4 text) into the running game: each one in a
// sandbox of its own, shown through an rt::ModuleNode that the game puts on the scene.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

class Runtime;
class StoreManager;
class Random;
class ModuleNode;

// What one module may use. A callback that goes past a limit stops its module,
// and so does a module whose share of the frames goes past its budget; a host
// call whose work would go past a bound fails in Lua before it does that work.
struct ModuleLimits {
    // Everything the module holds: its Lua heap and what it made the game keep
    // for it outside that heap (pictures, text surfaces, objects, timers, stores).
    size_t memoryBytes = 48u << 20;
    long long instructionsPerCallback = 20'000'000;
    // A backstop for instructions whose cost grows with their operands (comparing
    // or measuring strings of megabytes): the wall time one callback may take.
    double millisecondsPerCallback = 100;
    // The same for the main chunk, the module's loading: its pictures are drawn
    // then, and a busy machine stretches what they take.
    double millisecondsToLoad = 250;
    size_t allocatedBytesPerCallback = 256u << 20;  // bytes asked of the allocator, freed or not
    // The module's share of one frame: its callbacks, the host calls they make and
    // the drawing of its objects. Over frameBudgetMs for framesOverBudget frames
    // in a row, or over frameLimitMs in any one frame, and the module is stopped.
    double frameBudgetMs = 8;
    int framesOverBudget = 8;
    double frameLimitMs = 40;
    int maxHostCallsPerFrame = 2000;
    // What drawing all its objects may cost, by the cost model of pixels touched.
    // (A picture is rasterised only when small drafts foresee that it fits in what
    // is left of its callback's budget and, after the loading, of the frame's limit.)
    double drawingMs = 6;
    int maxObjects = 1024;
    int maxTimers = 64;
    int maxFrameHandlers = 32;
    long long maxPixels = 8ll << 20;  // all its rasterised pictures and texts together
    int maxSide = 2048;               // of one object
    size_t maxSvgBytes = 64u << 10;
    int maxSvgShapes = 256;            // elements in one picture
    size_t maxTextBytes = 4096;        // a text object, a log line, a stored value
    size_t maxChunkBytes = 64u << 10;  // text given to load()
    int maxStoreKeys = 64;             // keys a module may add to a store
    int maxLogLines = 50;
};

// What a module sees, besides the safe parts of Lua's base, string, table, math,
// utf8 and coroutine libraries (no pattern matching, no bytecode, no files):
//   host.rect{x,y,w,h,color}  host.svg{x,y,w,h,svg=text}  host.text{x,y,w,h,text,size,color,bold,align}
//   host.group{x,y}           -- each also takes name, parent, alpha, visible, rotation, scale
//   obj:show() obj:hide() obj:set{...} obj:remove() obj:onTap(function(obj) end)
//   host.onFrame(f) host.after(ms, f) host.every(ms, f) -> handle:stop()
//   host.random([m [, n]])  host.log(text)  host.width  host.height
//   host.store(name, path) -> s:get(key) (text, whole number or nil), s:set(key, value), s:flush()
class ModuleHost {
public:
    ModuleHost(Runtime& runtime, StoreManager& stores, Random& random, ModuleLimits limits = {});
    ~ModuleHost();

    // Only these stores (name, path) can be opened by a module; none by default.
    void allowStore(std::string name, std::string path);
    const ModuleLimits& limits() const { return m_limits; }

    // Compiles `source` (Lua text only) as module `name` under a node called
    // `nodeName`. Nothing runs yet: add the node to the scene, then call start().
    // nullptr with one log line when the text does not compile or is not text.
    std::unique_ptr<ModuleNode> create(const std::string& name, std::string_view source,
                                       const std::string& nodeName = {});

private:
    Runtime& m_runtime;
    StoreManager& m_stores;
    Random& m_random;
    ModuleLimits m_limits;
    std::vector<std::pair<std::string, std::string>> m_allowedStores;
};

}  // namespace rt
