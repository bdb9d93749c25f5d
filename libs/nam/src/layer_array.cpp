/*
 * Unpacks one array's weights into the layout its kernel reads, and keeps the kernel's raw-pointer
 * views in step with the sample histories. The constructor fills the weights and resetBuffers()
 * allocates the buffers and sets up the views, so it has to run before the first block. Each block
 * then goes through prepareBlock(), process() and finishBlock() in that order. The write positions
 * live in the views, so a history that moves must have its view updated at once.
 */
#include "layer_array.h"

#include <algorithm>
#include <memory>

namespace nam::detail
{
LayerArray::LayerArray (const WaveNetLayerArrayConfig& config,
                        WeightCursor& weights,
                        bool isOutputUsed,
                        KernelTarget target)
    : channels (config.channels),
      inputChannels (config.inputSize),
      headSize (config.headSize),
      headKernelSize (config.headKernelSize),
      headDilation (config.headDilation),
      outputUsed (isOutputUsed),
      headHistory (config.channels, config.headDilation * (config.headKernelSize - 1)),
      kernel (selectLayerArrayKernel (config.channels, target))
{
    const auto width = static_cast<std::size_t> (channels);
    // The cursor only hands out weights in sequence, so the order of the take() calls from here to
    // the head bias is the file's layout; swapping two would give both parts wrong values.
    rechannelWeights = weights.take (width * static_cast<std::size_t> (inputChannels));

    // Gives back an offset and not a pointer, because layerWeights still grows and may reallocate.
    // describeBlocks() turns the offsets into pointers later.
    const auto append = [this] (const std::vector<float>& part)
    {
        const auto offset = layerWeights.size();
        layerWeights.insert (layerWeights.end(), part.begin(), part.end());
        return offset;
    };

    for (const auto& layerConfig : config.layers)
    {
        // A gated layer has twice the output rows, one set for each of its two activations.
        const auto rows = layerConfig.gated ? 2 * width : width;
        const auto taps = static_cast<std::size_t> (layerConfig.kernelSize);

        Layer layer { layerConfig.kernelSize, layerConfig.dilation,           layerConfig.gated, 0, 0, 0, 0, 0,
                      layerConfig.activation, layerConfig.secondaryActivation };

        // The file holds [output row][input channel][tap]; the kernels want the rows innermost.
        const auto conv = weights.take (rows * width * taps);
        std::vector<float> repacked (conv.size());
        // With width 2, 2 rows and 3 taps, the weight for o = 1, i = 0, k = 2 moves from conv[(1 *
        // 2 + 0) * 3 + 2] = conv[8] to repacked[(2 * 2 + 0) * 2 + 1] = repacked[9].
        for (std::size_t o = 0; o < rows; ++o)
            for (std::size_t i = 0; i < width; ++i)
                for (std::size_t k = 0; k < taps; ++k)
                    repacked[(k * width + i) * rows + o] = conv[(o * width + i) * taps + k];
        layer.convWeights = append (repacked);
        layer.convBias = append (weights.take (rows));
        // Needs no repacking: checkShapes() admits only a condition size of 1, so there is one
        // weight per row in either order.
        layer.mixinWeights = append (weights.take (rows * static_cast<std::size_t> (config.conditionSize)));

        const auto residual = weights.take (width * width);
        // append() copies the whole vector, so what is left of the larger convolution must be cut
        // off first.
        repacked.resize (residual.size());
        // A transpose, which puts the output rows innermost as for the convolution.
        for (std::size_t o = 0; o < width; ++o)
            for (std::size_t j = 0; j < width; ++j)
                repacked[j * width + o] = residual[o * width + j];
        layer.residualWeights = append (repacked);
        layer.residualBias = append (weights.take (width));

        layers.push_back (std::move (layer));
        // The oldest tap lies dilation * (kernelSize - 1) samples back: 3 taps at dilation 4 need
        // 8 samples of history.
        layerInputs.emplace_back (channels, layerConfig.dilation * (layerConfig.kernelSize - 1));
    }

    headWeights =
        weights.take (static_cast<std::size_t> (headSize) * width * static_cast<std::size_t> (headKernelSize));
    // Without a bias the vector stays empty, which the kernel sees as a null pointer.
    if (config.headBias)
        headBias = weights.take (static_cast<std::size_t> (headSize));

    layerBlocks.resize (layers.size());
}

void LayerArray::resetBuffers (int maxBufferSize)
{
    for (auto& history : layerInputs)
        history.resize (maxBufferSize);
    headHistory.resize (maxBufferSize);

    // These rows hold just the current block, with no history, but still need the overhang for a
    // vector tile that runs past the end.
    outputRowStride = maxBufferSize + HistoryBuffer::overhang;
    outputRows.assign (static_cast<std::size_t> (outputRowStride) * static_cast<std::size_t> (channels), 0.0f);

    // Room for the unspecialised kernel's tile, aligned for vector loads and stores.
    constexpr std::size_t alignment = 32;
    const auto scratchFloats = kernelScratchFloats (channels);
    // The 8 extra floats are 32 bytes, enough for std::align to move the start up to the next
    // 32-byte boundary and still leave scratchFloats of room.
    scratchStorage.assign (scratchFloats + alignment / sizeof (float), 0.0f);
    void* aligned = scratchStorage.data();
    std::size_t space = scratchStorage.size() * sizeof (float);
    block.scratch = static_cast<float*> (std::align (alignment, scratchFloats * sizeof (float), aligned, space));

    // Has to come last: the allocations above may move the storage, which would leave earlier
    // views pointing at freed memory.
    describeBlocks();
}

void LayerArray::prepareBlock (int numFrames) noexcept
{
    LayerBlock* views = layerBlocks.data();
    const auto layerCount = layerBlocks.size();
    // Usually just a comparison per layer. After a move the room is at least the maxBufferSize
    // given to resetBuffers(), so numFrames must not exceed that.
    for (std::size_t l = 0; l < layerCount; ++l)
        if (numFrames > views[l].inputRoom)
            moveLayerHistoryBack (l);
    if (numFrames > headRoom)
        moveHeadHistoryBack();
}

void LayerArray::moveLayerHistoryBack (std::size_t layer) noexcept
{
    HistoryBuffer& history = layerInputs[layer];
    LayerBlock& view = layerBlocks[layer];
    // Reads the old write position, so it must run before view.input is reset.
    history.moveHistoryBack (view.input);
    view.input = history.blockStart();
    view.inputRoom = history.blockRoom();
    // The previous layer writes straight into this layer's input row, so its output pointer has to
    // follow the move.
    if (layer > 0)
        layerBlocks[layer - 1].output = view.input;
}

void LayerArray::moveHeadHistoryBack() noexcept
{
    headHistory.moveHistoryBack (block.headInput);
    block.headInput = headHistory.blockStart();
    headRoom = headHistory.blockRoom();
}

void LayerArray::clearHeadAccumulator (int numFrames) noexcept
{
    // Clears just the new block; the samples before it are the history that the head convolution
    // still reads.
    for (int c = 0; c < channels; ++c)
        std::fill_n (block.headInput + c * headHistory.stride(), numFrames, 0.0f);
}

void LayerArray::process (const float* input,
                          std::ptrdiff_t inputStride,
                          const float* condition,
                          float* headOutput,
                          std::ptrdiff_t headOutputStride,
                          int numFrames) noexcept
{
    // Only what changes per call is set here; the rest of the view stays as describeBlocks() and
    // the position updates left it.
    block.numFrames = numFrames;
    block.condition = condition;
    block.input = input;
    block.inputStride = inputStride;
    block.headOutput = headOutput;
    block.headOutputStride = headOutputStride;

    kernel (block);
}

namespace
{
ActivationSettings settingsOf (const ActivationFunction& function)
{
    // The settings point into function.channelSlopes without owning it, so the function must
    // outlive them. Here it is an element of layers, which does not grow after construction.
    return { function.kind,       function.lower,
             function.upper,      function.lowerSlope,
             function.upperSlope, function.channelSlopes.empty() ? nullptr : function.channelSlopes.data() };
}
} // namespace

void LayerArray::describeBlocks()
{
    const auto layerCount = layers.size();
    // Sized before the loop, since the views keep pointers to its elements and a later growth
    // would break them.
    secondaryActivations.resize (layerCount);
    for (std::size_t l = 0; l < layerCount; ++l)
    {
        const Layer& layer = layers[l];
        LayerBlock& view = layerBlocks[l];
        view.input = layerInputs[l].blockStart();
        view.inputRoom = layerInputs[l].blockRoom();
        view.inputStride = static_cast<int> (layerInputs[l].stride());
        if (l + 1 < layerCount)
        {
            view.output = layerInputs[l + 1].blockStart();
            view.outputStride = static_cast<int> (layerInputs[l + 1].stride());
        }
        else
        {
            // The last layer has no successor's history to write to. A null output tells the
            // kernel that the result is not wanted.
            view.output = outputUsed ? outputRows.data() : nullptr;
            view.outputStride = static_cast<int> (outputRowStride);
        }
        view.convWeights = layerWeights.data() + layer.convWeights;
        view.convBias = layerWeights.data() + layer.convBias;
        view.mixinWeights = layerWeights.data() + layer.mixinWeights;
        view.residualWeights = layerWeights.data() + layer.residualWeights;
        view.residualBias = layerWeights.data() + layer.residualBias;
        view.kernelSize = layer.kernelSize;
        view.dilation = layer.dilation;
        view.gated = layer.gated;
        view.activation = settingsOf (layer.activation);
        secondaryActivations[l] = settingsOf (layer.secondaryActivation);
        view.secondaryActivation = &secondaryActivations[l];
    }

    block.channels = channels;
    block.inputChannels = inputChannels;
    block.rechannelWeights = rechannelWeights.data();
    block.layers = layerBlocks.data();
    block.numLayers = static_cast<int> (layerCount);
    block.headInput = headHistory.blockStart();
    headRoom = headHistory.blockRoom();
    block.headInputStride = headHistory.stride();
    block.headWeights = headWeights.data();
    block.headBias = headBias.empty() ? nullptr : headBias.data();
    block.headSize = headSize;
    block.headKernelSize = headKernelSize;
    block.headDilation = headDilation;
}

void LayerArray::finishBlock (int numFrames) noexcept
{
    const auto layerCount = layerBlocks.size();
    for (std::size_t l = 0; l < layerCount; ++l)
    {
        LayerBlock& view = layerBlocks[l];
        // With a lookback of 8 and blocks of 64, the room starts at 512 and is used up after eight
        // blocks; the ninth prepareBlock() then moves the history back. The last layer's output
        // stays put, as outputRows is rewritten from its start each block.
        view.input += numFrames;
        view.inputRoom -= numFrames;
        // Every output but the last layer's is the next layer's input, which moves the same way.
        if (l + 1 < layerCount)
            view.output += numFrames;
    }
    block.headInput += numFrames;
    headRoom -= numFrames;
}
} // namespace nam::detail
