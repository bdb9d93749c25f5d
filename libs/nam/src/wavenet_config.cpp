/*
 * Translates a WaveNet config from JSON into plain structs, refusing whatever the kernels cannot
 * run. parseWaveNetConfig() reads each layer array on its own, then checks how neighbouring arrays
 * fit together and how far back the whole model reaches. Its result feeds requiredWeightCount()
 * and receptiveField(), which rely on those checks having passed. Malformed values and unsupported
 * features both end in a ModelError, with the path of the offending part.
 */
#include "wavenet_config.h"

#include "json_fields.h"
#include "nam/model_error.h"

#include <limits>
#include <string>
#include <utility>

namespace nam::detail
{
namespace
{
// Upper limit for the channel, kernel, group and head sizes. With largestDilation it keeps a
// single layer's span below 2^36, which 64-bit sums hold with ease.
constexpr int largestSize = 65536;
constexpr int largestDilation = 1 << 20;
// About 22 s at 48 kHz: far beyond any trained model, small enough that the histories of a
// hostile file cannot exhaust memory.
constexpr std::uint64_t largestReceptiveField = 1u << 20;

// Each key switches on one FiLM stage; refuseUnsupportedBlocks() accepts them only when absent or
// inactive.
const char* const filmKeys[] = { "conv_pre_film",         "conv_post_film",      "input_mixin_pre_film",
                                 "input_mixin_post_film", "activation_pre_film", "activation_post_film",
                                 "layer1x1_post_film",    "head1x1_post_film" };

// For settings that are well formed but that this runtime does not implement; malformed values
// throw ModelError directly with their own wording.
[[noreturn]] void refuse (const std::string& path, const std::string& what)
{
    throw ModelError (path + ": " + what + " is not supported");
}

// Points into the JSON document without owning it, so the document must outlive it. The path
// travels along because the value is parsed later, when its place in the file is no longer known.
struct PathedValue
{
    const nlohmann::json* value;
    std::string path;
};

// A key that holds either one value for every layer or an array with one value per layer.
std::vector<PathedValue> perLayerValues (const nlohmann::json& value, const std::string& path, std::size_t layerCount)
{
    std::vector<PathedValue> values;
    if (value.is_array())
    {
        // A list is never stretched or cut: three entries for four layers is an error, even if all
        // three are equal.
        if (value.size() != layerCount)
            throw ModelError (path + " must have one entry per layer (" + std::to_string (layerCount) + "), but has "
                              + std::to_string (value.size()));
        for (std::size_t i = 0; i < layerCount; ++i)
            values.push_back ({ &value[i], elementPath (path, i) });
    }
    else
    {
        // Every layer shares the one value, and the path carries no index because the file has
        // none there.
        values.assign (layerCount, { &value, path });
    }
    return values;
}

void refuseOptionalGroups (const nlohmann::json& array, const char* key, const std::string& path)
{
    // Absent or null means one group, an ordinary convolution.
    if (isAbsent (array, key))
        return;
    const auto groups = readInt (array.at (key), memberPath (path, key), 1, largestSize);
    if (groups != 1)
        refuse (path, std::string ("grouped convolution (") + key + " = " + std::to_string (groups) + ")");
}

void refuseUnsupportedBlocks (const nlohmann::json& array, const std::string& path, int channels)
{
    if (!isAbsent (array, "bottleneck"))
    {
        // A bottleneck equal to channels changes no shape: with 16 channels, 16 passes and 8 is
        // refused.
        const auto bottleneck = readInt (array.at ("bottleneck"), memberPath (path, "bottleneck"), 1, largestSize);
        if (bottleneck != channels)
            refuse (path,
                    "a bottleneck (" + std::to_string (bottleneck) + ") different from channels ("
                        + std::to_string (channels) + ")");
    }

    refuseOptionalGroups (array, "groups_input", path);
    refuseOptionalGroups (array, "groups_input_mixin", path);

    // Leaving the block out means the ordinary residual 1x1, which LayerArray always expects
    // weights for. When the block is present it has to describe that same thing: active and with
    // one group.
    if (!isAbsent (array, "layer1x1"))
    {
        const auto& block = array.at ("layer1x1");
        const auto blockPath = memberPath (path, "layer1x1");
        requireObject (block, blockPath);
        const bool active = readBool (requireMember (block, "active", blockPath), memberPath (blockPath, "active"));
        // Read before active is judged, so a broken groups value is reported as such even in an
        // inactive block.
        const auto groups =
            readInt (requireMember (block, "groups", blockPath), memberPath (blockPath, "groups"), 1, largestSize);
        if (!active)
            refuse (path, "an inactive layer1x1");
        if (groups != 1)
            refuse (path, "a grouped layer1x1 (groups = " + std::to_string (groups) + ")");
    }

    if (!isAbsent (array, "head1x1"))
    {
        const auto& block = array.at ("head1x1");
        const auto blockPath = memberPath (path, "head1x1");
        requireObject (block, blockPath);
        const bool active = readBool (requireMember (block, "active", blockPath), memberPath (blockPath, "active"));
        // The value is dropped; the call is there for its check, so a malformed block is reported
        // even though an inactive one has no effect.
        readInt (
            requireMember (block, "out_channels", blockPath), memberPath (blockPath, "out_channels"), 1, largestSize);
        readInt (requireMember (block, "groups", blockPath), memberPath (blockPath, "groups"), 1, largestSize);
        if (active)
            refuse (path, "an active head1x1");
    }

    for (const auto* key : filmKeys)
    {
        if (isAbsent (array, key))
            continue;
        const auto& film = array.at (key);
        const auto filmPath = memberPath (path, key);
        bool active = false;
        if (film.is_boolean())
            active = film.get<bool>();
        else if (film.is_object())
            active = isAbsent (film, "active") || readBool (film.at ("active"), memberPath (filmPath, "active"));
        else
            throw ModelError (filmPath + " must be false or an object");
        if (active)
            refuse (path, std::string ("FiLM (") + key + ")");
    }

    // Any value other than null is refused, whatever it holds.
    if (!isAbsent (array, "slimmable"))
        refuse (path, "a slimmable layer array");
}

std::vector<int> readKernelSizes (const nlohmann::json& array, const std::string& path, std::size_t layerCount)
{
    const bool hasOne = !isAbsent (array, "kernel_size");
    const bool hasList = !isAbsent (array, "kernel_sizes");
    // Equal flags mean that both keys are set or neither is. Both cases are errors, since two
    // sources could disagree and none leaves the size unknown.
    if (hasOne == hasList)
        throw ModelError (path + " must have exactly one of \"kernel_size\" and \"kernel_sizes\"");

    // One size serves all layers, so it is read once and repeated.
    if (hasOne)
        return std::vector<int> (layerCount,
                                 readInt (array.at ("kernel_size"), memberPath (path, "kernel_size"), 1, largestSize));

    const auto& list = array.at ("kernel_sizes");
    const auto listPath = memberPath (path, "kernel_sizes");
    requireArray (list, listPath);
    if (list.size() != layerCount)
        throw ModelError (listPath + " must have one entry per dilation (" + std::to_string (layerCount) + "), but has "
                          + std::to_string (list.size()));
    std::vector<int> sizes;
    for (std::size_t i = 0; i < layerCount; ++i)
        sizes.push_back (readInt (list[i], elementPath (listPath, i), 1, largestSize));
    return sizes;
}

std::vector<bool> readGating (const nlohmann::json& array, const std::string& path, std::size_t layerCount)
{
    // The newer-style key wins: when gating_mode is set, "gated" is not looked at. A null
    // gating_mode falls through to it.
    if (!isAbsent (array, "gating_mode"))
    {
        std::vector<bool> gated;
        for (const auto& entry :
             perLayerValues (array.at ("gating_mode"), memberPath (path, "gating_mode"), layerCount))
        {
            const auto& mode = readString (*entry.value, entry.path);
            // Tested before the general check so that the message says unsupported rather than
            // invalid.
            if (mode == "blended")
                refuse (entry.path, "gating_mode \"blended\"");
            if (mode != "none" && mode != "gated")
                throw ModelError ("Invalid gating_mode: " + mode + " (" + entry.path + ")");
            gated.push_back (mode == "gated");
        }
        return gated;
    }

    // A single boolean for the whole array; a list is refused by readBool().
    if (!isAbsent (array, "gated"))
        return std::vector<bool> (layerCount, readBool (array.at ("gated"), memberPath (path, "gated")));

    return std::vector<bool> (layerCount, false);
}

void readHead (const nlohmann::json& array, const std::string& path, WaveNetLayerArrayConfig& parsed)
{
    // The head comes in two forms. A "head" object describes it in full and takes precedence, in
    // which case head_size and head_bias are not read.
    if (!isAbsent (array, "head"))
    {
        const auto& head = array.at ("head");
        const auto headPath = memberPath (path, "head");
        requireObject (head, headPath);
        parsed.headSize = readInt (
            requireMember (head, "out_channels", headPath), memberPath (headPath, "out_channels"), 1, largestSize);
        parsed.headKernelSize = readInt (
            requireMember (head, "kernel_size", headPath), memberPath (headPath, "kernel_size"), 1, largestSize);
        parsed.headBias = readBool (requireMember (head, "bias", headPath), memberPath (headPath, "bias"));
        // The one optional field of the object; without it headDilation keeps the default from the
        // config struct.
        if (!isAbsent (head, "head_dilation"))
            parsed.headDilation =
                readInt (head.at ("head_dilation"), memberPath (headPath, "head_dilation"), 1, largestDilation);
        return;
    }

    // The flat form has no kernel size or dilation, so both keep their struct defaults.
    parsed.headSize =
        readInt (requireMember (array, "head_size", path), memberPath (path, "head_size"), 1, largestSize);
    parsed.headBias = readBool (requireMember (array, "head_bias", path), memberPath (path, "head_bias"));
}

WaveNetLayerArrayConfig parseLayerArray (const nlohmann::json& array, const std::string& path)
{
    requireObject (array, path);

    WaveNetLayerArrayConfig parsed;
    parsed.inputSize =
        readInt (requireMember (array, "input_size", path), memberPath (path, "input_size"), 1, largestSize);
    parsed.conditionSize =
        readInt (requireMember (array, "condition_size", path), memberPath (path, "condition_size"), 1, largestSize);
    parsed.channels = readInt (requireMember (array, "channels", path), memberPath (path, "channels"), 1, largestSize);

    // Needs channels, which the bottleneck is compared with, and runs before the layers are read
    // so an unsupported feature is reported ahead of errors in them.
    refuseUnsupportedBlocks (array, path, parsed.channels);

    const auto& dilations = requireMember (array, "dilations", path);
    const auto dilationsPath = memberPath (path, "dilations");
    requireArray (dilations, dilationsPath);
    if (dilations.empty())
        throw ModelError (dilationsPath + " must not be empty");
    // The dilations list defines how many layers there are; every other per-layer list is measured
    // against this count.
    const auto layerCount = dilations.size();

    const auto kernelSizes = readKernelSizes (array, path, layerCount);
    const auto gated = readGating (array, path, layerCount);
    const auto activations =
        perLayerValues (requireMember (array, "activation", path), memberPath (path, "activation"), layerCount);
    // Stays empty when the key is absent, which the loop below takes as sigmoid for every gated
    // layer.
    std::vector<PathedValue> secondaries;
    if (!isAbsent (array, "secondary_activation"))
        secondaries =
            perLayerValues (array.at ("secondary_activation"), memberPath (path, "secondary_activation"), layerCount);

    for (std::size_t i = 0; i < layerCount; ++i)
    {
        WaveNetLayerConfig layer;
        layer.dilation = readInt (dilations[i], elementPath (dilationsPath, i), 1, largestDilation);
        layer.kernelSize = kernelSizes[i];
        layer.gated = gated[i];
        layer.activation = parseActivation (*activations[i].value, activations[i].path, parsed.channels);
        // The default second activation. It is set on ungated layers too, where the single set of
        // rows leaves it without a use.
        layer.secondaryActivation = sigmoidActivation();
        // A secondary activation is parsed only for gated layers, so an entry for an ungated layer
        // is not examined. A null entry in a list keeps the sigmoid for that layer alone.
        if (layer.gated && !secondaries.empty() && !secondaries[i].value->is_null())
            layer.secondaryActivation = parseActivation (*secondaries[i].value, secondaries[i].path, parsed.channels);
        parsed.layers.push_back (std::move (layer));
    }

    readHead (array, path, parsed);
    return parsed;
}

// Checks what no array can tell by itself. For two arrays with 16 and 8 channels, the first needs
// input_size 1 and a head size of 8, and the second needs input_size 16 and a head size of 1.
void checkShapes (const WaveNetConfig& parsed)
{
    for (std::size_t a = 0; a < parsed.arrays.size(); ++a)
    {
        const auto& array = parsed.arrays[a];
        // Spelled as in parseWaveNetConfig(), so these messages name the same place as those from
        // parsing.
        const auto path = elementPath ("config.layers", a);
        const int expectedInput = a == 0 ? 1 : parsed.arrays[a - 1].channels;
        if (array.inputSize != expectedInput)
            throw ModelError (
                path + ".input_size must be " + std::to_string (expectedInput) + " ("
                + (a == 0 ? std::string ("the model's one input channel") : "the previous array's channels")
                + "), but is " + std::to_string (array.inputSize));
        // The condition is the model's single input row, and LayerArray leaves the mixin weights
        // in file order on the strength of this check.
        if (array.conditionSize != 1)
            throw ModelError (path + ".condition_size must be 1 (the model's one input channel), but is "
                              + std::to_string (array.conditionSize));
        // An array's head writes straight into the next array's accumulator, which has one row per
        // channel. A larger head would write past those rows and a smaller one would leave some
        // unfilled.
        if (a > 0 && parsed.arrays[a - 1].headSize != array.channels)
            throw ModelError (elementPath ("config.layers", a - 1) + ": the head size ("
                              + std::to_string (parsed.arrays[a - 1].headSize)
                              + ") must equal the next array's channels (" + std::to_string (array.channels) + ")");
    }

    // WaveNet gives the last head a single output row, so more outputs would have nowhere to go.
    const auto outputs = parsed.arrays.back().headSize;
    if (outputs != 1)
        refuse (elementPath ("config.layers", parsed.arrays.size() - 1),
                "a model with " + std::to_string (outputs) + " output channels");
}

void checkReceptiveField (const WaveNetConfig& parsed)
{
    // Starts at 1 for the current sample. One layer stack with kernel size 3 and dilations 1, 2
    // and 4 adds 2, 4 and 8, which makes 15.
    std::uint64_t field = 1;
    const auto add = [&field] (std::uint64_t span)
    {
        // The limit is tested after every step, so the sum is at most 2^20 before a span below
        // 2^36 is added and cannot wrap around.
        field += span;
        if (field > largestReceptiveField)
            throw ModelError ("config: the receptive field exceeds the supported maximum of "
                              + std::to_string (largestReceptiveField) + " samples");
    };

    for (const auto& array : parsed.arrays)
    {
        for (const auto& layer : array.layers)
            add (static_cast<std::uint64_t> (layer.dilation) * static_cast<std::uint64_t> (layer.kernelSize - 1));
        add (static_cast<std::uint64_t> (array.headDilation) * static_cast<std::uint64_t> (array.headKernelSize - 1));
    }
}

// Saturating arithmetic: an absurd config yields a huge count that no weight list matches.
std::uint64_t add (std::uint64_t a, std::uint64_t b)
{
    // Compares with the space left above b, because a + b itself could already have wrapped to a
    // small number.
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

std::uint64_t multiply (std::uint64_t a, std::uint64_t b)
{
    // Tests by division for the same reason; b = 0 has to be excluded first, and then the product
    // is simply 0.
    return b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b ? std::numeric_limits<std::uint64_t>::max()
                                                                       : a * b;
}
} // namespace

WaveNetConfig parseWaveNetConfig (const nlohmann::json& config)
{
    const std::string path = "config";
    requireObject (config, path);

    // These two keys would change the signal path before or after the layer arrays, so anything
    // but null is refused.
    if (!isAbsent (config, "condition_dsp"))
        refuse (path, "a condition_dsp");
    if (!isAbsent (config, "head"))
        refuse (path, "a post-stack head");
    if (!isAbsent (config, "in_channels"))
    {
        const auto inputs = readInt (config.at ("in_channels"), memberPath (path, "in_channels"), 1, largestSize);
        if (inputs != 1)
            refuse (path, "a model with " + std::to_string (inputs) + " input channels");
    }
    // Only the presence and type are checked. The value is dropped because WaveNet takes its scale
    // from the end of the weight list.
    readNumber (requireMember (config, "head_scale", path), memberPath (path, "head_scale"));

    const auto& layers = requireMember (config, "layers", path);
    const auto layersPath = memberPath (path, "layers");
    requireArray (layers, layersPath);
    // At least one array is a precondition further on: checkShapes() calls back() on the list and
    // WaveNet::processFrames() calls front().
    if (layers.empty())
        throw ModelError (layersPath + " must not be empty");

    WaveNetConfig parsed;
    for (std::size_t a = 0; a < layers.size(); ++a)
        parsed.arrays.push_back (parseLayerArray (layers[a], elementPath (layersPath, a)));

    checkShapes (parsed);
    // Guards more than memory: receptiveField() and the history lengths in LayerArray multiply
    // plain ints, which could overflow without this limit.
    checkReceptiveField (parsed);
    return parsed;
}

// Must count exactly what the LayerArray constructor takes, part by part, plus the head scale.
// Example: input size 1, 2 channels, one ungated layer of kernel size 3, condition size 1, and a
// head of size 1 and kernel size 1 without bias need 1 + 2 + 12 + 2 + 2 + 6 + 2 = 27 weights.
std::uint64_t requiredWeightCount (const WaveNetConfig& config)
{
    std::uint64_t count = 1; // head scale
    for (const auto& array : config.arrays)
    {
        const std::uint64_t channels = static_cast<std::uint64_t> (array.channels);
        count = add (count, multiply (static_cast<std::uint64_t> (array.inputSize), channels)); // rechannel
        for (const auto& layer : array.layers)
        {
            // Gating doubles the convolution, its bias and the mixin but not the layer1x1. In the
            // example above they would grow from 12, 2 and 2 to 24, 4 and 4.
            const std::uint64_t rows = layer.gated ? 2 * channels : channels;
            count = add (
                count,
                multiply (multiply (channels, rows), static_cast<std::uint64_t> (layer.kernelSize))); // dilated conv
            count = add (count, rows);                                                                // its bias
            count = add (count, multiply (static_cast<std::uint64_t> (array.conditionSize), rows));   // input mixin
            count = add (count, add (multiply (channels, channels), channels));                       // layer1x1
        }
        const std::uint64_t headSize = static_cast<std::uint64_t> (array.headSize);
        count =
            add (count, multiply (multiply (channels, headSize), static_cast<std::uint64_t> (array.headKernelSize)));
        // The bias is one weight per head output, and the constructor takes it only under this
        // same condition.
        if (array.headBias)
            count = add (count, headSize);
    }
    return count;
}

// Adds the same spans as checkReceptiveField(), which has already capped the total at 2^20, so int
// is wide enough. The layers run one after another, so their reaches add up; WaveNet reports the
// sum as its prewarm length.
int receptiveField (const WaveNetConfig& config)
{
    int field = 1;
    for (const auto& array : config.arrays)
    {
        for (const auto& layer : array.layers)
            field += layer.dilation * (layer.kernelSize - 1);
        field += array.headDilation * (array.headKernelSize - 1);
    }
    return field;
}
} // namespace nam::detail
