#include "runtime/modules/ModuleNode.h"

#include "runtime/modules/ModuleCore.h"

namespace rt {

ModuleNode::ModuleNode(std::string nodeName, std::shared_ptr<ModuleCore> core)
    : Node(std::move(nodeName)), m_core(std::move(core)) {
    m_core->bind(this);
}

ModuleNode::~ModuleNode() {
    // The children die after this body; nothing of the module may call into them then.
    m_core->stop({}, false);
    m_core->bind(nullptr);
}

void ModuleNode::start() {
    m_core->runMain();
}

void ModuleNode::stop(const std::string& why) {
    m_core->stop(why, !why.empty());
}

bool ModuleNode::running() const {
    return m_core->running();
}

std::string ModuleNode::stopReason() const {
    return m_core->running() ? std::string() : m_core->stopReason();
}

const std::string& ModuleNode::moduleName() const {
    return m_core->name();
}

}  // namespace rt
