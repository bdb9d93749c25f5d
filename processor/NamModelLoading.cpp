/*
 * Turns a model stream into instances and runs them over sample blocks. Both loaders read the
 * whole stream, parse it, reduce a container to one sub-model and pass the result to createNamDsp,
 * which registers the architectures, builds the instance and sizes its buffers. Exceptions from
 * parsing or building stop in the loaders, which log them and hand back empty pointers.
 * runModelInChunks stands apart and relies on the buffer size the instance reports.
 */
#include "processor/NamModelLoading.h"

#include "processor/EmbeddedResources.h"

#include "nam/architectures.h"
#include "nam/get_dsp.h"
#include "nam/slimmable.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace
{
constexpr double modelSampleRate = 48000.0;
constexpr int minimumModelBufferSize = 64;

void logLoadFailure (const juce::String& fileName, const juce::String& reason)
{
    juce::Logger::writeToLog ("GRIMHALDE NAM load failed for " + fileName + ": " + reason);
}

nlohmann::json readModelFile (juce::InputStream& stream)
{
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes);
    const auto* text = static_cast<const char*> (bytes.getData());
    // The parser gets an explicit end pointer, so the bytes need no terminating zero. Malformed
    // text throws, and the loaders catch it.
    return parseNamModel (nlohmann::json::parse (text, text + bytes.getSize()));
}
} // namespace

ModelResourceOpener embeddedModelResources()
{
    return [] (const juce::String& fileName) { return openEmbeddedResource (fileName); };
}

nlohmann::json parseNamModel (nlohmann::json modelFile)
{
    // The object test comes first because value() throws on other JSON types. A missing key yields
    // null, which differs from the name, so such a file passes through unchanged.
    if (!modelFile.is_object() || modelFile.value ("architecture", nlohmann::json()) != "SlimmableContainer")
        return modelFile;

    const auto config = modelFile.find ("config");
    if (config == modelFile.end() || !config->is_object())
        return modelFile;
    const auto submodels = config->find ("submodels");
    if (submodels == config->end() || !submodels->is_array() || submodels->empty())
        return modelFile;

    const nlohmann::json* smallest = nullptr;
    double smallestMaxValue = std::numeric_limits<double>::infinity();
    for (const auto& submodel : *submodels)
    {
        if (!submodel.is_object())
            continue;
        const auto maxValue = submodel.find ("max_value");
        const auto model = submodel.find ("model");
        // An entry lacking a numeric limit or a model object is skipped, so one bad entry doesn't
        // spoil the others.
        if (maxValue == submodel.end() || !maxValue->is_number() || model == submodel.end() || !model->is_object())
            continue;
        const double value = maxValue->get<double>();
        // The strict comparison keeps the earlier entry on a tie: limits 0.5, 0.25, 0.25 select
        // the second.
        if (smallest == nullptr || value < smallestMaxValue)
        {
            smallest = &*model;
            smallestMaxValue = value;
        }
    }

    if (smallest == nullptr)
        return modelFile;

    // Copied because smallest points into modelFile. Only absent keys are then filled in, so a
    // sub-model's own sample rate wins over the container's.
    nlohmann::json chosen = *smallest;
    for (const char* inherited : { "sample_rate", "metadata" })
        if (!chosen.contains (inherited) && modelFile.contains (inherited))
            chosen[inherited] = modelFile[inherited];
    return chosen;
}

std::shared_ptr<nam::DSP> createNamDsp (const nlohmann::json& model, double sampleRate, int blockSize)
{
    // Must come before get_dsp, which finds the builder by architecture name.
    registerModelArchitectures();

    std::shared_ptr<nam::DSP> dsp = nam::get_dsp (model);
    if (dsp == nullptr)
        return {};

    if (auto* slimmable = dynamic_cast<nam::SlimmableModel*> (dsp.get()))
        slimmable->SetSlimmableSize (0.0);

    // Instances are prewarmed once they are complete, by the window builder.
    dsp->SetPrewarmOnReset (false);

    // Without a positive rate and block size the instance is returned with no Reset.
    if (sampleRate > 0.0 && blockSize > 0)
    {
        // 512 samples at 96 kHz become 256; at 44.1 kHz, 557.3 rounds up to 558. A block of 32 at
        // 48 kHz is raised to 64 below. The upper limit is applied while still a double, so the
        // cast to int can't overflow.
        const double hostBlockAtModelRate =
            std::min (std::ceil (blockSize * modelSampleRate / std::max (sampleRate, 1.0)),
                      static_cast<double> (nam::DSP::largestMaxBufferSize));
        dsp->Reset (modelSampleRate, std::max (minimumModelBufferSize, static_cast<int> (hostBlockAtModelRate)));
    }
    return dsp;
}

std::shared_ptr<nam::DSP>
loadNamModelResource (const juce::String& fileName, double sampleRate, int blockSize, const ModelResourceOpener& open)
{
    auto stream = open (fileName);
    if (stream == nullptr)
        return {};

    try
    {
        return createNamDsp (readModelFile (*stream), sampleRate, blockSize);
    }
    catch (const std::exception& failure)
    {
        logLoadFailure (fileName, failure.what());
    }
    catch (...)
    {
        logLoadFailure (fileName, "unknown exception");
    }
    return {};
}

bool loadNamModelResourcePair (const juce::String& fileName,
                               double sampleRate,
                               int blockSize,
                               std::shared_ptr<nam::DSP>& left,
                               std::shared_ptr<nam::DSP>& right,
                               bool stereo,
                               const ModelResourceOpener& open)
{
    // Cleared before opening, so a missing file can't leave earlier instances in place.
    left.reset();
    right.reset();

    auto stream = open (fileName);
    if (stream == nullptr)
        return false;

    try
    {
        const auto model = readModelFile (*stream);
        left = createNamDsp (model, sampleRate, blockSize);
        if (stereo)
            right = createNamDsp (model, sampleRate, blockSize);
    }
    catch (const std::exception& failure)
    {
        logLoadFailure (fileName, failure.what());
        // The left instance may already exist when building the right one throws; dropping both
        // avoids half a pair.
        left.reset();
        right.reset();
        return false;
    }
    catch (...)
    {
        logLoadFailure (fileName, "unknown exception");
        left.reset();
        right.reset();
        return false;
    }
    return left != nullptr || right != nullptr;
}

void runModelInChunks (nam::DSP& model, float* samples, int numSamples) noexcept
{
    if (numSamples < 1)
        return;

    // At least 1, or a reported size of 0 would keep the loop from advancing. With a size of 64,
    // 150 samples run as 64, 64 and 22.
    const int chunk = std::max (1, model.GetMaxBufferSize());
    for (int position = 0; position < numSamples; position += chunk)
        model.process (samples + position, samples + position, std::min (chunk, numSamples - position));
}

void registerModelArchitectures()
{
    // Every architecture is registered, so a file of one the runtime does not run is refused by
    // its name rather than as unknown.
    static const bool registered = []
    {
        nam::wavenet::RegisterFactory();
        nam::lstm::RegisterFactory();
        nam::convnet::RegisterFactory();
        nam::linear::RegisterFactory();
        nam::slimmable_container::RegisterFactory();
        nam::sequential::RegisterFactory();
        return true;
    }();
    (void) registered;
}
