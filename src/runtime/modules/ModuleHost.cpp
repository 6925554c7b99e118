/*
 * Builds each module from its source text: create() bundles the host's borrowed services, limits
 * and store list into a new core, compiles, and wraps the core in a node.
 */
#include "runtime/modules/ModuleHost.h"

#include "runtime/modules/ModuleCore.h"
#include "runtime/modules/ModuleNode.h"

namespace rt {

ModuleHost::ModuleHost(Runtime& runtime, StoreManager& stores, Random& random, ModuleLimits limits)
    : m_runtime(runtime), m_stores(stores), m_random(random), m_limits(limits) {}

ModuleHost::~ModuleHost() = default;

void ModuleHost::allowStore(std::string name, std::string path) {
    m_allowedStores.emplace_back(std::move(name), std::move(path));
}

std::unique_ptr<ModuleNode> ModuleHost::create(const std::string& name, std::string_view source,
                                               const std::string& nodeName) {
    ModuleServices services;
    services.runtime = &m_runtime;
    services.stores = &m_stores;
    services.random = &m_random;
    services.limits = m_limits;
    // A copy, so a store allowed after this call reaches only modules created later.
    services.allowedStores = m_allowedStores;
    auto core = std::make_shared<ModuleCore>(name, std::move(services));
    // On failure the core dies here, before any node is bound to it.
    if (!core->compile(source)) return nullptr;
    return std::make_unique<ModuleNode>(nodeName, std::move(core));
}

}  // namespace rt
