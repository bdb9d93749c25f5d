#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace nam::detail
{
enum class ActivationKind
{
    tanh,
    fastTanh,
    hardTanh,
    relu,
    leakyRelu,
    channelLeakyRelu,
    sigmoid,
    silu,
    hardSwish,
    leakyHardTanh,
    softsign
};

// One activation as a layer applies it, with its parameters resolved when the model is built.
struct ActivationFunction
{
    ActivationKind kind = ActivationKind::tanh;
    float lower = -1.0f;              // hardTanh, leakyHardTanh
    float upper = 1.0f;               // hardTanh, leakyHardTanh
    float lowerSlope = 0.01f;         // leakyRelu, leakyHardTanh
    float upperSlope = 0.01f;         // leakyHardTanh
    std::vector<float> channelSlopes; // channelLeakyRelu: the negative slope of each channel
};

// Reads an activation given as a name or as an object {"type": name, parameters...}. channels is
// the number of channels it acts on (a per-channel slope list must have that length). "Tanh"
// becomes the fast approximation when fast tanh is switched on now.
ActivationFunction parseActivation (const nlohmann::json& spec, const std::string& path, int channels);

ActivationFunction sigmoidActivation();

// The rational approximation of tanh used by "Fasttanh".
float fastTanh (float x) noexcept;
} // namespace nam::detail
