#pragma once

#include "activation_function.h"

#include <cstddef>

namespace nam::detail
{
// One WaveNet layer as the kernels see it for the current block: weights repacked for the kernels,
// and where its input and output rows are. Rows of one signal are `stride` floats apart; the
// input rows hold the layer's history before the block.
struct LayerBlock
{
    int kernelSize = 1;
    int dilation = 1;
    bool gated = false;
    const float* convWeights = nullptr;     // [tap][input channel][output row]; 2 x channels rows when gated
    const float* convBias = nullptr;        // [output row]
    const float* mixinWeights = nullptr;    // [output row]
    const float* residualWeights = nullptr; // [input channel][output channel]
    const float* residualBias = nullptr;    // [channel]
    const ActivationFunction* activation = nullptr;
    const ActivationFunction* secondaryActivation = nullptr;
    const float* input = nullptr;
    std::ptrdiff_t inputStride = 0;
    float* output = nullptr; // the next layer's input; null when nothing reads this layer's output
    std::ptrdiff_t outputStride = 0;
};

// One layer array for the current block of numFrames samples.
struct LayerArrayBlock
{
    int numFrames = 0;
    int channels = 0;
    const float* condition = nullptr; // the model's input, one row

    const float* input = nullptr; // the array's input rows
    std::ptrdiff_t inputStride = 0;
    int inputChannels = 0;
    const float* rechannelWeights = nullptr; // [channel][input channel]
    float* rechannelOutput = nullptr;        // the first layer's input rows
    std::ptrdiff_t rechannelOutputStride = 0;

    const LayerBlock* layers = nullptr;
    int numLayers = 0;

    float* headInput = nullptr; // the head accumulator rows, which the layers add to
    std::ptrdiff_t headInputStride = 0;
    const float* headWeights = nullptr; // [head channel][channel][tap]
    const float* headBias = nullptr;    // null when the head has no bias
    int headSize = 0;
    int headKernelSize = 1;
    int headDilation = 1;
    float* headOutput = nullptr;
    std::ptrdiff_t headOutputStride = 0;

    float* scratch = nullptr; // unspecialisedScratchFloats(channels) floats, 32-byte aligned
};

// Runs one array over one block. Kernels compute whole tiles of up to 32 samples, so rows must
// have room for that many samples past the block's end (reading there is harmless and writing
// there touches only samples that the next block overwrites).
using LayerArrayKernel = void (*) (const LayerArrayBlock& block) noexcept;

// The instruction sets the kernels are built for. Builds other than x86-64 with GCC run the
// portable kernels under every name.
enum class KernelTarget
{
    sse2,
    avx2,
    avx512
};

// The widest target this processor runs.
KernelTarget bestKernelTarget();
bool isKernelTargetSupported (KernelTarget target);

// The kernel for this channel count (specialised at compile time for common counts) and target.
LayerArrayKernel selectLayerArrayKernel (int channels, KernelTarget target);

// Working memory the kernel for this channel count needs in LayerArrayBlock::scratch.
std::size_t kernelScratchFloats (int channels);
} // namespace nam::detail
