#pragma once

#include "nam/dsp.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace nam::detail
{
// Builds a model from a file's "config" and "weights"; throws ModelError when it cannot.
using ArchitectureFactory = std::unique_ptr<DSP> (*) (const nlohmann::json& config, const nlohmann::json& weights);

// The factories by architecture name, as the architectures have registered them.
class FactoryRegistry
{
public:
    static FactoryRegistry& instance();

    // Registering a name again replaces its factory.
    void add (const std::string& architecture, ArchitectureFactory factory);

    // Null when no factory is registered under the name.
    ArchitectureFactory find (const std::string& architecture) const;

private:
    FactoryRegistry() = default;

    mutable std::mutex lock;
    std::map<std::string, ArchitectureFactory> factories;
};
} // namespace nam::detail
