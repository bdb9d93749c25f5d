/*
 * Supplies amplifier tests with models of predictable output, either placed directly into windows
 * or written as model text that goes through the real loading path. The shelf keeps such texts in
 * memory and hands out an opener that looks them up by name, counting each request on the way.
 */
#include "processor/AmpTestModels.h"

#include <nlohmann/json.hpp>

namespace amptest
{
ScaledCopyModel::ScaledCopyModel (float gainToUse, int maxBufferSize) : gain (gainToUse)
{
    // Set before Reset so that it already applies to that call; a plain gain has no state to warm
    // up.
    SetPrewarmOnReset (false);
    Reset (48000.0, maxBufferSize);
}

void ScaledCopyModel::processFrames (const float* input, float* output, int numFrames) noexcept
{
    for (int i = 0; i < numFrames; ++i)
        output[i] = gain * input[i];
}

std::shared_ptr<AmpModelWindow> makeScaledCopyWindow (int centre, bool stereo, float (*gainOfProfile) (int))
{
    auto window = std::make_shared<AmpModelWindow> (centre);
    for (auto& slot : window->slots)
    {
        // The gain follows each slot's own profile, not the centre, so a profile sounds the same
        // in whichever window holds it.
        const float gain = gainOfProfile != nullptr ? gainOfProfile (slot.profile) : 1.0f;
        slot.left = std::make_shared<ScaledCopyModel> (gain);
        if (stereo)
            slot.right = std::make_shared<ScaledCopyModel> (gain);
    }
    return window;
}

std::string scaledCopyModelFile (float gain)
{
    // One array of one channel and one layer of kernel 1, whose activation passes everything
    // (a leaky slope of 1), summed into a head of the given gain. Weights in file order: the
    // input rechannel, the layer's convolution and its bias, the input mixin, the layer's 1x1 and
    // its bias, the head rechannel, the head scale.
    nlohmann::json layer = {
        { "input_size", 1 },
        { "condition_size", 1 },
        { "channels", 1 },
        { "dilations", { 1 } },
        { "kernel_sizes", { 1 } },
        { "activation", { { { "type", "LeakyReLU" }, { "negative_slope", 1.0 } } } },
        { "head", { { "out_channels", 1 }, { "kernel_size", 1 }, { "bias", false } } },
    };
    // The gain is the seventh weight, the head rechannel. An input of 0.5 passes the first two
    // weights unchanged, the zeros add nothing, and a gain of 1.5 makes it 0.75. The weights must
    // match the layer's shape in number and order.
    nlohmann::json file = {
        { "version", "0.7.0" },
        { "architecture", "WaveNet" },
        { "config", { { "layers", { layer } }, { "head", nullptr }, { "head_scale", 1.0 } } },
        { "weights", { 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, gain, 1.0 } },
        { "sample_rate", 48000 },
    };
    return file.dump();
}

void ModelShelf::putEveryProfile()
{
    for (int profile = 1; profile <= 9; ++profile)
        put (juce::String::formatted ("amp%02d.nam", profile), scaledCopyModelFile (1.0f + profile / 10.0f));
}

int ModelShelf::opened (const juce::String& fileName) const
{
    // Looks the name up without inserting it, so a file never requested counts as 0.
    const auto found = opens.find (fileName);
    return found == opens.end() ? 0 : found->second;
}

int ModelShelf::openedInTotal() const
{
    int total = 0;
    for (const auto& entry : opens)
        total += entry.second;
    return total;
}

ModelResourceOpener ModelShelf::opener()
{
    // The opener refers to this shelf, which must outlive whatever holds the opener.
    return [this] (const juce::String& fileName) -> std::unique_ptr<juce::InputStream>
    {
        // Counted before the lookup, so requests for absent files are included.
        ++opens[fileName];
        if (openDelayMs > 0)
            juce::Thread::sleep (openDelayMs);
        const auto found = files.find (fileName);
        if (found == files.end())
            return nullptr;
        // The stream keeps its own copy of the text, so it stays valid if the file is replaced or
        // removed meanwhile.
        return std::make_unique<juce::MemoryInputStream> (found->second.data(), found->second.size(), true);
    };
}

std::string exampleModelText()
{
    const juce::File file (juce::String (GRIMHALDE_SHARED_TESTDATA) + "/nam/a2_nano3.nam");
    if (!file.existsAsFile())
        return {};
    return file.loadFileAsString().toStdString();
}
} // namespace amptest
