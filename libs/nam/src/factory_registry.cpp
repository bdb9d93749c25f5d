/*
 * Keeps one program-wide map from architecture name to factory function, created on first use. add
 * and find take the same lock, so models can be looked up while another thread registers a
 * factory.
 */
#include "factory_registry.h"

namespace nam::detail
{
FactoryRegistry& FactoryRegistry::instance()
{
    static FactoryRegistry registry;
    return registry;
}

void FactoryRegistry::add (const std::string& architecture, ArchitectureFactory factory)
{
    const std::lock_guard<std::mutex> guard (lock);
    factories[architecture] = factory;
}

ArchitectureFactory FactoryRegistry::find (const std::string& architecture) const
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto found = factories.find (architecture);
    return found == factories.end() ? nullptr : found->second;
}
} // namespace nam::detail
