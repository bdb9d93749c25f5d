/*
 * Compares the WaveNet implementation with a plain evaluation of the same network, over many
 * shapes. Each case describes a model; the fixture gives it repeatable random weights, builds the
 * model file and computes the expected output from those same weights. One test then runs every
 * kernel target the processor supports, the other goes through the public factory with a different
 * block size. Both start from silent history, as the reference does.
 */
#include "libs/nam/NamTestModels.h"
#include "libs/nam/src/wavenet.h"
#include "libs/nam/src/wavenet_kernels.h"

#include "nam/get_dsp.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using nam::detail::KernelTarget;
using namtest::TestLayerArray;
using namtest::TestModel;

struct DirectCase
{
    const char* name;
    TestModel model;
};

void PrintTo (const DirectCase& testCase, std::ostream* stream)
{
    *stream << testCase.name;
}

// One array of the given width with a mix of kernels, dilations and gating.
TestModel singleArray (int channels, bool gated)
{
    // The per-layer lists must be equally long, one entry per layer. A layer looks back (kernel -
    // 1) * dilation samples, here 2 * 1 + 1 * 3 + 3 * 7 = 26 in all, and the head adds (3 - 1) * 2
    // = 4.
    TestLayerArray array;
    array.channels = channels;
    array.dilations = { 1, 3, 7 };
    array.kernelSizes = { 3, 2, 4 };
    // The middle layer stays ungated even in the gated case, so one array has to handle both
    // kinds.
    array.gated = { gated, false, gated };
    array.activations = { "Tanh", nlohmann::json { { "type", "LeakyReLU" }, { "negative_slope", 0.2 } }, "Softsign" };
    array.headKernelSize = 3;
    array.headDilation = 2;
    return TestModel { { array }, false };
}

TestModel chainedArrays()
{
    TestLayerArray first;
    first.channels = 4;
    first.headSize = 3;
    first.dilations = { 1, 2, 4, 8 };
    first.kernelSizes = { 3, 3, 3, 3 };
    first.activations = { "ReLU", "Hardswish", "SiLU", "Fasttanh" };
    first.headBias = false;

    TestLayerArray second;
    // Arrays in a chain have to fit each other: the input size equals the channels of the array
    // before (4), and that array's head size equals the channels of this one (3). The third array
    // follows the same rule.
    second.inputSize = 4;
    second.channels = 3;
    second.headSize = 3;
    // These layers look back 1 * 16 + 4 * 32 = 144 samples, more than two blocks of 64, so the
    // history has to survive several calls.
    second.dilations = { 16, 32 };
    second.kernelSizes = { 2, 5 };
    second.gated = { true, true };
    second.activations = { "Hardtanh",
                           nlohmann::json { { "type", "LeakyHardtanh" },
                                            { "min_val", -0.5 },
                                            { "max_val", 0.7 },
                                            { "min_slope", 0.1 },
                                            { "max_slope", 0.05 } } };
    // Three slopes for three channels, one each. The null leaves the second layer without a
    // secondary activation of its own, although it is gated too.
    second.secondaryActivations = { nlohmann::json { { "type", "PReLU" }, { "negative_slopes", { 0.1, 0.2, 0.3 } } },
                                    nullptr };
    second.headKernelSize = 16;

    TestLayerArray third;
    third.inputSize = 3;
    third.channels = 3;
    third.dilations = { 5 };
    third.kernelSizes = { 6 };
    third.activations = { nlohmann::json { { "type", "PReLU" }, { "negative_slope", 0.25 } } };
    return TestModel { { first, second, third }, false };
}

// The one model here with the second member of TestModel set to true. It is a chain as well, so
// the head size of the first array (2) matches the channels of the second.
TestModel legacyModel()
{
    TestLayerArray first;
    first.channels = 3;
    first.headSize = 2;
    first.dilations = { 1, 2 };
    first.kernelSizes = { 3, 3 };
    first.headBias = false;

    TestLayerArray second;
    second.inputSize = 3;
    second.channels = 2;
    second.dilations = { 8 };
    second.kernelSizes = { 3 };
    second.gated = { true };
    return TestModel { { first, second }, true };
}

std::vector<DirectCase> directCases()
{
    std::vector<DirectCase> cases;
    const char* names[] = { "OneChannel",  "TwoChannels",   "ThreeChannels",  "FourChannels",    "FiveChannels",
                            "SixChannels", "EightChannels", "TwelveChannels", "SixteenChannels", "TwentyChannels" };
    const char* gatedNames[] = { "OneChannelGated",    "TwoChannelsGated",    "ThreeChannelsGated",
                                 "FourChannelsGated",  "FiveChannelsGated",   "SixChannelsGated",
                                 "EightChannelsGated", "TwelveChannelsGated", "SixteenChannelsGated",
                                 "TwentyChannelsGated" };
    // Shares its index with the two name lists above, and the loop takes its bound from this
    // array. A new width therefore needs an entry in all three. Ten widths, gated and not, plus
    // the two chained models make 22 cases.
    const int widths[] = { 1, 2, 3, 4, 5, 6, 8, 12, 16, 20 };
    for (std::size_t i = 0; i < std::size (widths); ++i)
    {
        cases.push_back ({ names[i], singleArray (widths[i], false) });
        cases.push_back ({ gatedNames[i], singleArray (widths[i], true) });
    }
    cases.push_back ({ "ChainedArrays", chainedArrays() });
    cases.push_back ({ "LegacyKeys", legacyModel() });
    return cases;
}

class NamDirectEvaluation : public testing::TestWithParam<DirectCase>
{
protected:
    void SetUp() override
    {
        namtest::registerArchitectures();
        // The weights come first because both the model file and the expected output are made from
        // them. The fixed seeds repeat the same numbers on each run, so a failure can be
        // reproduced.
        weights = namtest::randomWeights (GetParam().model, 17);
        modelFile = namtest::makeModelFile (GetParam().model, weights);
        // 700 samples outlast the longest look-back of the shapes above and are no multiple of 64
        // or 37, so the signal never ends on a block border.
        input = namtest::testSignal (700, 5);
        expected = namtest::evaluateDirectly (GetParam().model, weights, input);
    }

    // Prewarming is turned off before Reset, since it would run the model ahead of the signal and
    // could leave other history than the silence the reference assumes.
    static std::vector<float> runFromSilence (nam::DSP& model, const std::vector<float>& signal, int blockSize)
    {
        model.SetPrewarmOnReset (false);
        model.Reset (48000.0, blockSize);
        return namtest::runInBlocks (model, signal, blockSize);
    }

    std::vector<float> weights;
    nlohmann::json modelFile;
    std::vector<float> input;
    std::vector<float> expected;
};

// Every kernel this machine runs, for specialised and unspecialised widths, gated and not,
// against the network computed straight from its definition.
TEST_P (NamDirectEvaluation, MatchesTheNetworkComputedDirectly)
{
    // Targets the processor lacks are skipped without failing, so a pass speaks only for the
    // kernels this machine can run.
    for (const auto target : { KernelTarget::sse2, KernelTarget::avx2, KernelTarget::avx512 })
    {
        if (!nam::detail::isKernelTargetSupported (target))
            continue;
        // Adds the target's number to any failure message, which would otherwise not tell which
        // kernel was wrong.
        SCOPED_TRACE (static_cast<int> (target));
        // Calls the implementation directly, because here the kernel target has to be chosen by
        // hand.
        const auto model = nam::detail::WaveNet::create (modelFile.at ("config"), modelFile.at ("weights"), target);
        EXPECT_LE (namtest::maxAbsDifference (runFromSilence (*model, input, 64), expected), 1e-5f);
    }
}

TEST_P (NamDirectEvaluation, BuildsThroughTheFactory)
{
    const auto model = nam::get_dsp (modelFile);
    ASSERT_NE (model, nullptr);
    // Blocks of 37 put the borders at uneven places, unlike the 64 above, so an error in carrying
    // history from one call to the next shows up.
    EXPECT_LE (namtest::maxAbsDifference (runFromSilence (*model, input, 37), expected), 1e-5f);
}

// The case name becomes part of the test name, so a single shape can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P (Shapes,
                          NamDirectEvaluation,
                          testing::ValuesIn (directCases()),
                          [] (const testing::TestParamInfo<DirectCase>& caseInfo)
                          { return std::string (caseInfo.param.name); });
} // namespace
