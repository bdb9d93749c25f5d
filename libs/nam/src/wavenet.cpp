/*
 * Builds a WaveNet from a model file's config and weights, and runs audio blocks through its chain
 * of layer arrays. create() checks the config and the weight count before the constructor reads
 * any weights. For each block, every array makes room first, then they run in order, each writing
 * its head straight into the next one's accumulator, and finally all positions advance together.
 */
#include "wavenet.h"

#include "factory_registry.h"
#include "nam/architectures.h"
#include "nam/model_error.h"

#include <algorithm>
#include <string>

namespace nam
{
namespace detail
{
WaveNet::WaveNet (const WaveNetConfig& config, WeightCursor& weights, KernelTarget target)
    : prewarmSamples (receptiveField (config))
{
    arrays.reserve (config.arrays.size());
    // The flag is false for the last array alone, as no array follows to read its output.
    for (std::size_t a = 0; a < config.arrays.size(); ++a)
        arrays.emplace_back (config.arrays[a], weights, a + 1 < config.arrays.size(), target);

    // The config repeats the head scale, but the weight list's last entry is the one trained.
    headScale = weights.takeOne();
}

std::unique_ptr<DSP> WaveNet::create (const nlohmann::json& config, const nlohmann::json& weights)
{
    static const KernelTarget best = bestKernelTarget();
    return create (config, weights, best);
}

std::unique_ptr<DSP> WaveNet::create (const nlohmann::json& config, const nlohmann::json& weights, KernelTarget target)
{
    const auto parsed = parseWaveNetConfig (config);

    const auto required = requiredWeightCount (parsed);
    // Checked up front, so the constructors below cannot run past the end of the list.
    if (weights.size() != required)
        throw ModelError ("Weight mismatch: the config needs " + std::to_string (required)
                          + " weights, but the file has " + std::to_string (weights.size()));

    WeightCursor cursor (weights);
    return std::make_unique<WaveNet> (parsed, cursor, target);
}

void WaveNet::resetBuffers (int maxBufferSize)
{
    for (auto& array : arrays)
        array.resetBuffers (maxBufferSize);
    inputRow.assign (static_cast<std::size_t> (maxBufferSize + HistoryBuffer::overhang), 0.0f);
    outputRow.assign (inputRow.size(), 0.0f);
}

void WaveNet::processFrames (const float* input, float* output, int numFrames) noexcept
{
    // The input is copied before output is written, so both may be the same buffer.
    std::copy_n (input, numFrames, inputRow.data());

    // All arrays prepare before the first one runs, because preparing can move the accumulator
    // that the array before it writes to.
    for (auto& array : arrays)
        array.prepareBlock (numFrames);
    arrays.front().clearHeadAccumulator (numFrames);

    const float* arrayInput = inputRow.data();
    // The model's input is a single row, so no stride is needed.
    std::ptrdiff_t arrayInputStride = 0;
    for (std::size_t a = 0; a < arrays.size(); ++a)
    {
        const bool last = a + 1 == arrays.size();
        float* headOutput = last ? outputRow.data() : arrays[a + 1].headAccumulator();
        const auto headOutputStride = last ? std::ptrdiff_t { 0 } : arrays[a + 1].headAccumulatorStride();
        arrays[a].process (arrayInput, arrayInputStride, inputRow.data(), headOutput, headOutputStride, numFrames);
        arrayInput = arrays[a].output();
        arrayInputStride = arrays[a].outputStride();
    }

    for (int t = 0; t < numFrames; ++t)
        output[t] = headScale * outputRow[static_cast<std::size_t> (t)];

    for (auto& array : arrays)
        array.finishBlock (numFrames);
}
} // namespace detail

namespace wavenet
{
void RegisterFactory()
{
    // create is overloaded; the declared type of factory selects the version without a target.
    const detail::ArchitectureFactory factory = &detail::WaveNet::create;
    detail::FactoryRegistry::instance().add ("WaveNet", factory);
}
} // namespace wavenet
} // namespace nam
