#pragma once

#include "activation_function.h"

#include <cstddef>

namespace nam::detail
{
// An activation's kind and parameters as the kernels read them, without the owning container.
struct ActivationSettings
{
    ActivationKind kind = ActivationKind::tanh;
    float lower = -1.0f;
    float upper = 1.0f;
    float lowerSlope = 0.01f;
    float upperSlope = 0.01f;
    const float* channelSlopes = nullptr; // channelLeakyRelu: one slope per channel
};

// One WaveNet layer as the kernels see it: weights repacked for the kernels, and where the block
// starts in its input history and in its output (the next layer's input history). Rows of one
// signal are a stride apart; the input rows hold the layer's history before the block. At a few
// frames a call every layer reads all of this once per call, so it is kept in two cache lines:
// the first with what the convolution reads, the second with the activation and the room check.
struct alignas (64) LayerBlock
{
    const float* convWeights = nullptr;     // [tap][input channel][output row]; 2 x channels rows when gated
    const float* convBias = nullptr;        // [output row]
    const float* mixinWeights = nullptr;    // [output row]
    const float* residualWeights = nullptr; // [input channel][output channel]
    const float* residualBias = nullptr;    // [channel]
    float* input = nullptr;                 // the block's first sample in row 0 of the layer's history
    float* output = nullptr;                // the next layer's input; null when nothing reads this layer's output
    int inputStride = 0;
    int outputStride = 0;

    ActivationSettings activation;
    const ActivationSettings* secondaryActivation = nullptr; // the gate's; gated layers are rare
    int inputRoom = 0; // samples each row holds from input on before the history must move back
    int kernelSize = 1;
    int dilation = 1;
    bool gated = false;
};

static_assert (sizeof (LayerBlock) == 128, "a layer's view is meant to fill two cache lines");

// One layer array for the current block of numFrames samples.
struct LayerArrayBlock
{
    int numFrames = 0;
    int channels = 0;
    const float* condition = nullptr; // the model's input, one row

    const float* input = nullptr; // the array's input rows; mixed into the first layer's input
    std::ptrdiff_t inputStride = 0;
    int inputChannels = 0;
    const float* rechannelWeights = nullptr; // [channel][input channel]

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

    float* scratch = nullptr; // kernelScratchFloats(channels) floats, 32-byte aligned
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
