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

    float* headAccumulator() noexcept { return block.headInput; }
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

    // After a block: moves every history's write position past it.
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

    // Fills in the kernels' views, with every write position at the start of its history.
    void describeBlocks();
    // Moves a layer's history back to make room for the next block (rarely: out of line).
    void moveLayerHistoryBack (std::size_t layer) noexcept;
    void moveHeadHistoryBack() noexcept;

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
    int headRoom = 0; // samples the head rows hold from block.headInput on, as LayerBlock::inputRoom
    std::vector<float> outputRows;
    std::ptrdiff_t outputRowStride = 0;
    std::vector<float> scratchStorage;

    // Each layer's view holds its history's write position, so one walk over these lines per
    // block both finds the room checks and feeds the kernel.
    std::vector<LayerBlock> layerBlocks;
    std::vector<ActivationSettings> secondaryActivations; // one per layer, for the views
    LayerArrayBlock block;
    LayerArrayKernel kernel;
};
} // namespace nam::detail
