#pragma once

#include "history_buffer.h"
#include "wavenet_config.h"
#include "wavenet_kernels.h"
#include "weight_cursor.h"

#include <cstddef>
#include <vector>

namespace nam::detail
{
// One WaveNet layer array: a rechannel 1x1, a stack of dilated residual layers that add their
// activations to a head accumulator, and a head convolution of that accumulator.
class LayerArray
{
public:
    // Takes the array's weights from the cursor in file order. outputUsed is false for the last
    // array, whose residual output nothing reads.
    LayerArray (const WaveNetLayerArrayConfig& config, WeightCursor& weights, bool outputUsed, KernelTarget target);

    // The kernels' views point into the array's own buffers, so a copy would share them.
    LayerArray (const LayerArray&) = delete;
    LayerArray& operator= (const LayerArray&) = delete;
    LayerArray (LayerArray&&) = default;
    LayerArray& operator= (LayerArray&&) = default;

    void resetBuffers (int maxBufferSize);

    // Before a block: makes room in every history for numFrames samples.
    void prepareBlock (int numFrames) noexcept;
    // The first array's accumulator starts every block at zero; later ones receive the previous
    // array's head output there instead.
    void clearHeadAccumulator (int numFrames) noexcept;

    float* headAccumulator() noexcept { return headHistory.current(); }
    std::ptrdiff_t headAccumulatorStride() const noexcept { return headHistory.stride(); }

    // Runs the block: input rows (inputChannels of them), the model's input as the condition, and
    // where the head writes its rows.
    void process (const float* input,
                  std::ptrdiff_t inputStride,
                  const float* condition,
                  float* headOutput,
                  std::ptrdiff_t headOutputStride,
                  int numFrames) noexcept;

    // The last layer's output of the block just processed (the next array's input).
    const float* output() const noexcept { return outputRows.data(); }
    std::ptrdiff_t outputStride() const noexcept { return outputRowStride; }

    // After a block: moves every history past it.
    void finishBlock (int numFrames) noexcept;

private:
    struct Layer
    {
        int kernelSize;
        int dilation;
        bool gated;
        // Where each part of the layer's weights starts in layerWeights.
        std::size_t convWeights;
        std::size_t convBias;
        std::size_t mixinWeights;
        std::size_t residualWeights;
        std::size_t residualBias;
        ActivationFunction activation;
        ActivationFunction secondaryActivation;
    };

    // Fills in everything of the kernels' views that stays the same from block to block.
    void describeBlocks();

    int channels;
    int inputChannels;
    int headSize;
    int headKernelSize;
    int headDilation;
    bool outputUsed;

    std::vector<float> rechannelWeights;
    std::vector<Layer> layers;
    // Every layer's weights one after the other: a block of a few frames reads each weight once, so
    // they take as few cache lines as they can.
    std::vector<float> layerWeights;
    std::vector<float> headWeights;
    std::vector<float> headBias;

    std::vector<HistoryBuffer> layerInputs; // one per layer
    HistoryBuffer headHistory;
    std::vector<float> outputRows;
    std::ptrdiff_t outputRowStride = 0;
    std::vector<float> scratchStorage;

    std::vector<LayerBlock> layerBlocks;
    LayerArrayBlock block;
    LayerArrayKernel kernel;
};
} // namespace nam::detail
