#pragma once

#include "layer_array.h"
#include "nam/dsp.h"
#include "wavenet_config.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace nam::detail
{
// A WaveNet: layer arrays in a chain, each fed by the previous array's output and head, all
// conditioned on the model's input; the last head, times the head scale, is the output.
class WaveNet final : public DSP
{
public:
    WaveNet (const WaveNetConfig& config, WeightCursor& weights, KernelTarget target);

    int GetPrewarmSamples() const noexcept override { return prewarmSamples; }

    // The factory registered for "WaveNet": checks the config and the weight count, then builds
    // the model with the kernels of the given target (the widest this processor runs).
    static std::unique_ptr<DSP> create (const nlohmann::json& config, const nlohmann::json& weights);
    static std::unique_ptr<DSP>
    create (const nlohmann::json& config, const nlohmann::json& weights, KernelTarget target);

protected:
    void resetBuffers (int maxBufferSize) override;
    void processFrames (const float* input, float* output, int numFrames) noexcept override;

private:
    std::vector<LayerArray> arrays;
    float headScale = 1.0f;
    int prewarmSamples = 1;
    std::vector<float> inputRow;  // the block's input, which is also every layer's condition
    std::vector<float> outputRow; // the last head's output
};
} // namespace nam::detail
