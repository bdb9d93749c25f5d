/*
 * Helpers for the model tests: they describe small WaveNet models, write them as model files, make
 * signals, run models in blocks and read reference data. The centre is a slow, direct evaluation
 * in double precision that serves as an independent check of the library. weightCount,
 * makeModelFile and evaluateDirectly all have to agree on one layout of the weights: per array the
 * rechannel, the layers and the head, with the head scale last. A change to that layout must be
 * made in each of them.
 */
#include "libs/nam/NamTestModels.h"

#include "nam/architectures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace namtest
{
namespace
{
// Output rows of a layer's convolution and mixin. A gated layer needs two per channel, the first
// half for the values and the second for the gates: 3 channels give 6 rows.
int rowsOf (const TestLayerArray& array, std::size_t layer)
{
    const bool gated = !array.gated.empty() && array.gated[layer];
    return gated ? 2 * array.channels : array.channels;
}

bool isGated (const TestLayerArray& array, std::size_t layer)
{
    // An empty list means that no layer is gated; otherwise it needs an entry for each layer.
    return !array.gated.empty() && array.gated[layer];
}

nlohmann::json activationOf (const TestLayerArray& array, std::size_t layer)
{
    return array.activations.empty() ? nlohmann::json ("Tanh") : array.activations[layer];
}

nlohmann::json secondaryOf (const TestLayerArray& array, std::size_t layer)
{
    // A null entry stands for the default, so a list can set the gate activation of some layers
    // and leave the rest at Sigmoid.
    if (array.secondaryActivations.empty() || array.secondaryActivations[layer].is_null())
        return "Sigmoid";
    return array.secondaryActivations[layer];
}

double sigmoid (double x)
{
    return 1.0 / (1.0 + std::exp (-x));
}

// A rational approximation of tanh. Numerator factor and denominator are even in x, so the result
// is odd like tanh, and the denominator is at least 2.445, so it cannot reach zero. The result is
// not limited to 1: for large x it tends to 0.8212 / 0.8146, about 1.008.
double fastTanh (double x)
{
    const double a = std::fabs (x);
    const double x2 = x * x;
    return x * (2.45550750702956 + 2.45550750702956 * a + (0.893229853513558 + 0.821226666969744 * a) * x2)
           / (2.44506634652299 + (2.44506634652299 + x2) * std::fabs (x + 0.814642734961073 * x * a));
}

// A spec may be a bare name, which carries no parameters, so is_object is tested before contains,
// and the fallback covers both a bare name and an absent key.
double parameter (const nlohmann::json& spec, const char* key, double fallback)
{
    return spec.is_object() && spec.contains (key) ? spec.at (key).get<double>() : fallback;
}

// Applies the activation to one sample. The channel matters just for PReLU, which can have a slope
// per channel.
double activate (const nlohmann::json& spec, double x, int channel)
{
    const std::string type = spec.is_string() ? spec.get<std::string>() : spec.at ("type").get<std::string>();
    if (type == "Tanh")
        return std::tanh (x);
    if (type == "Fasttanh")
        return fastTanh (x);
    // std::clamp needs min_val not above max_val.
    if (type == "Hardtanh")
        return std::clamp (x, parameter (spec, "min_val", -1.0), parameter (spec, "max_val", 1.0));
    if (type == "ReLU")
        return std::max (x, 0.0);
    if (type == "LeakyReLU")
        return x > 0.0 ? x : parameter (spec, "negative_slope", 0.01) * x;
    if (type == "PReLU")
    {
        double slope = parameter (spec, "negative_slope", 0.01);
        // The list wins over a single negative_slope. One entry serves all channels; otherwise the
        // list is indexed by channel, so it must have an entry for each.
        if (spec.is_object() && spec.contains ("negative_slopes"))
        {
            const auto& slopes = spec.at ("negative_slopes");
            slope =
                slopes.size() == 1 ? slopes[0].get<double>() : slopes[static_cast<std::size_t> (channel)].get<double>();
        }
        return x > 0.0 ? x : slope * x;
    }
    if (type == "Sigmoid")
        return sigmoid (x);
    if (type == "SiLU")
        return x * sigmoid (x);
    // Zero up to x = -3 and x itself from 3 on; at x = 1 it gives 1 * 4 / 6, about 0.667.
    if (type == "Hardswish")
        return x * std::clamp (x + 3.0, 0.0, 6.0) / 6.0;
    if (type == "LeakyHardtanh" || type == "LeakyHardTanh")
    {
        // Outside the bounds the line goes on from the bound with a small slope, so there is no
        // jump. With the defaults x = 3 gives (3 - 1) * 0.01 + 1 = 1.02.
        const double lo = parameter (spec, "min_val", -1.0);
        const double hi = parameter (spec, "max_val", 1.0);
        if (x < lo)
            return (x - lo) * parameter (spec, "min_slope", 0.01) + lo;
        if (x > hi)
            return (x - hi) * parameter (spec, "max_slope", 0.01) + hi;
        return x;
    }
    if (type == "Softsign")
        return x / (1.0 + std::fabs (x));
    throw std::invalid_argument ("test activation not known: " + type);
}

// Hands out the weights one after another, so the order of the calls is the file layout. It keeps
// a reference, so the vector must outlive the reader.
class WeightReader
{
public:
    explicit WeightReader (const std::vector<float>& source) : weights (source) {}

    double next()
    {
        if (position >= weights.size())
            throw std::out_of_range ("test weights ran out");
        return weights[position++];
    }

    // True when the last weight has been taken, which shows that the evaluation used exactly as
    // many as the file holds.
    bool finished() const { return position == weights.size(); }

private:
    const std::vector<float>& weights;
    std::size_t position = 0;
};

using Signal = std::vector<std::vector<double>>; // [channel][time]

// y[o][t] = bias[o] + sum over k, i of W[o][i][k] x[i][t - dilation (K - 1 - k)], zero before t = 0.
Signal convolve (const Signal& x, int outputs, int kernelSize, int dilation, bool bias, WeightReader& weights)
{
    // x needs at least one channel, and its channels must be equally long, as the first sets the
    // length.
    const auto inputs = x.size();
    const auto length = x.front().size();
    std::vector<double> w (static_cast<std::size_t> (outputs) * inputs * static_cast<std::size_t> (kernelSize));
    // All weights are read before the first bias, in the order output, input, kernel position.
    // Reading them inside the loop below would mix them with the biases.
    for (auto& value : w)
        value = weights.next();

    Signal y (static_cast<std::size_t> (outputs), std::vector<double> (length, 0.0));
    for (int o = 0; o < outputs; ++o)
    {
        const double b = bias ? weights.next() : 0.0;
        for (std::size_t t = 0; t < length; ++t)
        {
            double sum = b;
            for (std::size_t i = 0; i < inputs; ++i)
                for (int k = 0; k < kernelSize; ++k)
                {
                    // The last kernel position is the current sample. With a kernel of 3 and a
                    // dilation of 4 the delays for k = 0, 1, 2 are 8, 4 and 0.
                    const auto delay =
                        static_cast<std::size_t> (dilation) * static_cast<std::size_t> (kernelSize - 1 - k);
                    // Leaves out samples before the start, which count as zero. The indices are
                    // unsigned, so t - delay would wrap round without this test.
                    if (t >= delay)
                        sum += w[(static_cast<std::size_t> (o) * inputs + i) * static_cast<std::size_t> (kernelSize)
                                 + static_cast<std::size_t> (k)]
                               * x[i][t - delay];
                }
            y[static_cast<std::size_t> (o)][t] = sum;
        }
    }
    return y;
}
} // namespace

// Registers the unsupported architectures as well, because the error tests expect "LSTM models are
// not supported" and the like, not the message for an unregistered name.
void registerArchitectures()
{
    nam::wavenet::RegisterFactory();
    nam::lstm::RegisterFactory();
    nam::convnet::RegisterFactory();
    nam::linear::RegisterFactory();
    nam::slimmable_container::RegisterFactory();
    nam::sequential::RegisterFactory();
}

std::size_t weightCount (const TestModel& model)
{
    // Starts at 1 for the head scale, which comes last in the list.
    std::size_t count = 1;
    for (const auto& array : model.arrays)
    {
        const auto c = static_cast<std::size_t> (array.channels);
        count += static_cast<std::size_t> (array.inputSize) * c;
        for (std::size_t l = 0; l < array.dilations.size(); ++l)
        {
            const auto rows = static_cast<std::size_t> (rowsOf (array, l));
            // In order: convolution weights and biases, mixin weights, then weights and biases of
            // the 1x1 layer. With 3 channels and a kernel of 3 a plain layer has 27 + 3 + 3 + 9 +
            // 3 = 45 weights, a gated one 54 + 6 + 6 + 9 + 3 = 78.
            count += rows * c * static_cast<std::size_t> (array.kernelSizes[l]) + rows + rows + c * c + c;
        }
        count += static_cast<std::size_t> (array.headSize) * c * static_cast<std::size_t> (array.headKernelSize);
        if (array.headBias)
            count += static_cast<std::size_t> (array.headSize);
    }
    return count;
}

std::vector<float> randomWeights (const TestModel& model, unsigned seed)
{
    // The same model and seed give the same weights, so a test can call this twice instead of
    // passing the vector around.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-0.4f, 0.4f);
    std::vector<float> weights (weightCount (model));
    for (auto& weight : weights)
        weight = uniform (random);
    // Overwrites the last random value. The list is never empty, as weightCount returns at least
    // 1.
    weights.back() = 0.5f; // head scale
    return weights;
}

nlohmann::json makeModelFile (const TestModel& model, const std::vector<float>& weights)
{
    nlohmann::json layers = nlohmann::json::array();
    for (const auto& array : model.arrays)
    {
        nlohmann::json entry;
        entry["input_size"] = array.inputSize;
        entry["condition_size"] = 1;
        entry["channels"] = array.channels;
        entry["dilations"] = array.dilations;
        const auto layerCount = array.dilations.size();

        if (model.legacyKeys)
        {
            // The old keys hold one value per array, so layer 0 speaks for all layers. Head kernel
            // size, head dilation and gate activation have no key here and are not written, so
            // legacy models must not depend on them.
            entry["kernel_size"] = array.kernelSizes.front();
            entry["activation"] = activationOf (array, 0);
            entry["gated"] = isGated (array, 0);
            entry["head_size"] = array.headSize;
            entry["head_bias"] = array.headBias;
        }
        else
        {
            entry["kernel_sizes"] = array.kernelSizes;
            entry["bottleneck"] = array.channels;
            nlohmann::json activations = nlohmann::json::array();
            nlohmann::json gating = nlohmann::json::array();
            nlohmann::json secondaries = nlohmann::json::array();
            for (std::size_t l = 0; l < layerCount; ++l)
            {
                activations.push_back (activationOf (array, l));
                gating.push_back (isGated (array, l) ? "gated" : "none");
                // Ungated layers get null, which keeps the list as long as the number of layers.
                secondaries.push_back (isGated (array, l) ? secondaryOf (array, l) : nlohmann::json());
            }
            entry["activation"] = activations;
            entry["gating_mode"] = gating;
            entry["secondary_activation"] = secondaries;
            entry["head"] = { { "out_channels", array.headSize },
                              { "kernel_size", array.headKernelSize },
                              { "bias", array.headBias } };
            // Written just when it differs from 1, so ordinary files do not have this key.
            if (array.headDilation != 1)
                entry["head"]["head_dilation"] = array.headDilation;
            // The optional features are written out in their inactive form, so the error tests can
            // switch one on by changing a single value.
            entry["head1x1"] = { { "active", false }, { "out_channels", 1 }, { "groups", 1 } };
            entry["layer1x1"] = { { "active", true }, { "groups", 1 } };
            entry["groups_input"] = 1;
            entry["groups_input_mixin"] = 1;
            for (const char* film : { "conv_pre_film",
                                      "conv_post_film",
                                      "input_mixin_pre_film",
                                      "input_mixin_post_film",
                                      "activation_pre_film",
                                      "activation_post_film",
                                      "layer1x1_post_film",
                                      "head1x1_post_film" })
                entry[film] = { { "active", false }, { "shift", true }, { "groups", 1 } };
            entry["slimmable"] = nullptr;
        }
        layers.push_back (entry);
    }

    nlohmann::json file;
    file["version"] = model.legacyKeys ? "0.5.4" : "0.7.0";
    file["architecture"] = "WaveNet";
    // The scale appears twice in the file, here and as the last entry of the weights, both from
    // the same number.
    file["config"] = { { "layers", layers }, { "head", nullptr }, { "head_scale", weights.back() } };
    file["weights"] = weights;
    file["sample_rate"] = 48000;
    return file;
}

std::vector<float>
evaluateDirectly (const TestModel& model, const std::vector<float>& weights, const std::vector<float>& input)
{
    // Reads the weights strictly in file order, so the convolve calls below must not be
    // rearranged, even where their results would allow it.
    WeightReader reader (weights);
    const Signal condition { std::vector<double> (input.begin(), input.end()) };

    // The first array gets the raw input; later ones get the layer output of the array before. The
    // condition stays the raw input throughout.
    Signal arrayInput = condition;
    Signal headAccumulator;
    Signal headOutput;
    for (const auto& array : model.arrays)
    {
        Signal h = convolve (arrayInput, array.channels, 1, 1, false, reader); // rechannel
        // The first array starts its head sum at zero, later ones at the previous head output. The
        // layers add one row per channel to it, so the previous headSize must equal this array's
        // channels.
        headAccumulator = headOutput.empty() ? Signal (static_cast<std::size_t> (array.channels),
                                                       std::vector<double> (input.size(), 0.0))
                                             : headOutput;

        for (std::size_t l = 0; l < array.dilations.size(); ++l)
        {
            const int rows = rowsOf (array, l);
            Signal z = convolve (h, rows, array.kernelSizes[l], array.dilations[l], true, reader);
            const Signal mixin = convolve (condition, rows, 1, 1, false, reader);
            Signal a (static_cast<std::size_t> (array.channels), std::vector<double> (input.size()));
            for (int j = 0; j < array.channels; ++j)
                for (std::size_t t = 0; t < input.size(); ++t)
                {
                    const auto row = static_cast<std::size_t> (j);
                    double value = activate (activationOf (array, l), z[row][t] + mixin[row][t], j);
                    if (isGated (array, l))
                    {
                        // The gate of a channel lies one block of channels further down: with 3
                        // channels, row 1 is gated by row 4.
                        const auto gateRow = row + static_cast<std::size_t> (array.channels);
                        value *= activate (secondaryOf (array, l), z[gateRow][t] + mixin[gateRow][t], j);
                    }
                    a[row][t] = value;
                    // The head sum takes the activated value itself, before the 1x1 layer that
                    // makes the residual.
                    headAccumulator[row][t] += value;
                }
            // Computed in full before h changes; the sum then becomes the input of the next layer.
            const Signal residual = convolve (a, array.channels, 1, 1, true, reader);
            for (std::size_t c = 0; c < h.size(); ++c)
                for (std::size_t t = 0; t < input.size(); ++t)
                    h[c][t] += residual[c][t];
        }

        headOutput = convolve (
            headAccumulator, array.headSize, array.headKernelSize, array.headDilation, array.headBias, reader);
        arrayInput = h;
    }

    const double headScale = reader.next();
    // Weights left over mean that the layout here and weightCount disagree; too few make the
    // reader throw earlier.
    if (!reader.finished())
        throw std::logic_error ("test weights left over");

    std::vector<float> output (input.size());
    // Just the first channel of the last head becomes the output, so the model needs at least one
    // array.
    for (std::size_t t = 0; t < input.size(); ++t)
        output[t] = static_cast<float> (headScale * headOutput.front()[t]);
    return output;
}

std::vector<float> testSignal (std::size_t length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-0.2f, 0.2f);
    std::vector<float> signal (length);
    for (std::size_t t = 0; t < length; ++t)
    {
        const auto time = static_cast<float> (t) / 48000.0f;
        // The amplitudes 0.4, 0.2 and 0.2 keep the signal within about 0.8 of zero. The seed
        // affects the noise alone, so two seeds share the same tones.
        signal[t] = 0.4f * std::sin (2.0f * 3.14159265f * 110.0f * time)
                    + 0.2f * std::sin (2.0f * 3.14159265f * 1375.0f * time) + noise (random);
    }
    return signal;
}

// Does not reset the model, so successive calls go on from the history left by the last. blockSize
// must be above zero, or the loop would not advance.
std::vector<float> runInBlocks (nam::DSP& model, const std::vector<float>& input, int blockSize)
{
    std::vector<float> output (input.size());
    std::vector<float> block (static_cast<std::size_t> (blockSize));
    for (std::size_t start = 0; start < input.size(); start += static_cast<std::size_t> (blockSize))
    {
        // The last block may be shorter: 9000 samples in blocks of 64 end with one of 40.
        const auto n = std::min (input.size() - start, static_cast<std::size_t> (blockSize));
        std::copy_n (input.begin() + static_cast<std::ptrdiff_t> (start), n, block.begin());
        model.process (block.data(), output.data() + start, static_cast<int> (n));
    }
    return output;
}

float maxAbsDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    // An infinite difference fails each tolerance check, so outputs of unequal length cannot pass
    // as equal.
    if (a.size() != b.size())
        return INFINITY;
    float largest = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max (largest, std::fabs (a[i] - b[i]));
    return largest;
}

std::string referenceFolder()
{
    const std::string folder = std::string (GRIMHALDE_SHARED_TESTDATA) + "/nam";
    // An empty result tells the caller that the data is absent, so that it can skip instead of
    // fail.
    return std::filesystem::is_directory (folder) ? folder : std::string();
}

std::vector<float> readFloats (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    if (!file)
        throw std::runtime_error ("cannot read " + path);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<char> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    // Division rounds down, so a trailing part of a float is dropped: 10 bytes give 2 values. The
    // bytes are taken in the machine's own order.
    std::vector<float> values (bytes.size() / sizeof (float));
    std::memcpy (values.data(), bytes.data(), values.size() * sizeof (float));
    return values;
}

nlohmann::json readJson (const std::string& path)
{
    std::ifstream file (path);
    if (!file)
        throw std::runtime_error ("cannot read " + path);
    return nlohmann::json::parse (file);
}
} // namespace namtest
