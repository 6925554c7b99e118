#pragma once
// A loaded module on the scene: the node under which the module's own objects
// live. Stopping it (or destroying it) ends its callbacks and timers and closes its Lua state.
#include <memory>
#include <string>

#include "runtime/scene/Node.h"

namespace rt {

class ModuleCore;

class ModuleNode : public Node {
public:
    ModuleNode(std::string nodeName, std::shared_ptr<ModuleCore> core);
    ~ModuleNode() override;

    // Runs the module's main chunk once; call it after the node is on the scene.
    void start();
    // Ends every callback and timer and closes the Lua state. A `why` writes one
    // log line and takes the module's objects off too. A second stop does nothing.
    void stop(const std::string& why = {});
    bool running() const;
    // Empty while running; why it stopped otherwise ("taken off" when stopped quietly).
    std::string stopReason() const;
    const std::string& moduleName() const;

private:
    std::shared_ptr<ModuleCore> m_core;
};

}  // namespace rt
