#pragma once

#include "activation_function.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace nam::detail
{
struct WaveNetLayerConfig
{
    int kernelSize = 1;
    int dilation = 1;
    bool gated = false;
    ActivationFunction activation;
    ActivationFunction secondaryActivation; // the gate's activation; used only when gated
};

struct WaveNetLayerArrayConfig
{
    int inputSize = 1;
    int conditionSize = 1;
    int channels = 1;
    std::vector<WaveNetLayerConfig> layers;
    int headSize = 1;
    int headKernelSize = 1;
    int headDilation = 1;
    bool headBias = false;
};

// The shape of a WaveNet that this runtime runs: one input and one output channel, the raw input
// as the condition of every layer, each array's head feeding the next array's head accumulator.
struct WaveNetConfig
{
    std::vector<WaveNetLayerArrayConfig> arrays;
};

// Reads and checks a WaveNet "config" object, in either the 0.5.x or the 0.7.0 spelling; throws
// ModelError for anything malformed and for every feature this runtime refuses.
WaveNetConfig parseWaveNetConfig (const nlohmann::json& config);

// The length the flat "weights" list must have for this config, head scale included.
std::uint64_t requiredWeightCount (const WaveNetConfig& config);

// Samples of input that one output sample depends on (1 for a memoryless model).
int receptiveField (const WaveNetConfig& config);
} // namespace nam::detail
