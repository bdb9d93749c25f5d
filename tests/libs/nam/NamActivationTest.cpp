/*
 * Checks each activation function by building a tiny network that passes its input straight
 * through the activation and comparing the output with the formula in double precision. The
 * parameterised suite covers the functions with and without parameters. A second suite covers the
 * global fast tanh switch, which takes effect when a model is built, not when it runs. That makes
 * the order of enabling, building and running the point of those tests. Because the switch
 * outlives a test, the fixture resets it.
 */
#include "libs/nam/NamTestModels.h"

#include "nam/activations.h"
#include "nam/get_dsp.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>

namespace
{
// A one-channel, one-layer model whose output is the activation of its input: every weight on
// the path is 1, the biases and the mixin are 0 and the head scale is 1.
nlohmann::json passThroughModel (const nlohmann::json& activation)
{
    namtest::TestLayerArray array;
    array.activations = { activation };
    // A head bias would need a weight of its own, and the list below has none.
    array.headBias = false;
    const namtest::TestModel model { { array }, false };
    // rechannel 1 | conv 1, bias 0 | mixin 0 | layer1x1 0, bias 0 | head 1 | head scale 1
    const std::vector<float> weights { 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f };
    // The weights are a flat list read by position. If the default layer shape changed, every
    // later value would land in the wrong place, and this count gives it away.
    EXPECT_EQ (weights.size(), namtest::weightCount (model));
    return namtest::makeModelFile (model, weights);
}

std::vector<float> ramp()
{
    // The step of 1/16 is exact in binary, so the sum gathers no rounding error and reaches 8
    // itself: 256 steps, 257 values. The ramp also lands exactly on corner points such as -2,
    // -0.5, 0.5 and 1. With blocks of 64 it leaves a last block of one sample.
    std::vector<float> values;
    for (float x = -8.0f; x <= 8.0f; x += 0.0625f)
        values.push_back (x);
    return values;
}

// Builds a new model on each call, so the result depends on how the fast tanh switch stands at
// that moment.
std::vector<float> activationOutput (const nlohmann::json& activation)
{
    auto model = nam::get_dsp (passThroughModel (activation));
    // Has to come before Reset, which is where the prewarming would happen.
    model->SetPrewarmOnReset (false);
    model->Reset (48000.0, 64);
    return namtest::runInBlocks (*model, ramp(), 64);
}

// The rational approximation written out in double precision, as a reference independent of the
// library's float code. At x = 1 it gives about 0.76184 where tanh is 0.76159. The denominator
// never falls below 2.445, so no input divides by zero.
double fastTanh (double x)
{
    const double a = std::fabs (x);
    const double x2 = x * x;
    return x * (2.45550750702956 + 2.45550750702956 * a + (0.893229853513558 + 0.821226666969744 * a) * x2)
           / (2.44506634652299 + (2.44506634652299 + x2) * std::fabs (x + 0.814642734961073 * x * a));
}

double sigmoid (double x)
{
    return 1.0 / (1.0 + std::exp (-x));
}

struct ActivationCase
{
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // Either a bare name, which takes the default parameters, or an object with a type and its
    // parameters.
    nlohmann::json spec;
    std::function<double (double)> function;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would print the raw bytes of the case.
void PrintTo (const ActivationCase& testCase, std::ostream* stream)
{
    *stream << testCase.name;
}

std::vector<ActivationCase> activationCases()
{
    using nlohmann::json;
    // Each formula repeats the parameters of its spec, so the two must be changed together.
    // Outside its bounds a leaky hard tanh continues from the bound with a small slope: with the
    // parameters below, x = -8 gives (-8 + 0.5) * 0.1 - 0.5 = -1.25. The slope list has a single
    // entry because the model has one channel.
    return {
        { "Tanh", "Tanh", [] (double x) { return std::tanh (x); } },
        { "Fasttanh", "Fasttanh", fastTanh },
        { "Hardtanh", "Hardtanh", [] (double x) { return std::clamp (x, -1.0, 1.0); } },
        { "HardtanhWithBounds",
          json { { "type", "Hardtanh" }, { "min_val", -2.0 }, { "max_val", 0.5 } },
          [] (double x) { return std::clamp (x, -2.0, 0.5); } },
        { "ReLU", "ReLU", [] (double x) { return std::max (x, 0.0); } },
        { "LeakyReLUByName", "LeakyReLU", [] (double x) { return x > 0 ? x : 0.01 * x; } },
        { "LeakyReLUWithSlope",
          json { { "type", "LeakyReLU" }, { "negative_slope", 0.2 } },
          [] (double x) { return x > 0 ? x : 0.2 * x; } },
        { "PReLUOneSlope",
          json { { "type", "PReLU" }, { "negative_slope", 0.3 } },
          [] (double x) { return x > 0 ? x : 0.3 * x; } },
        { "PReLUSlopeList",
          json { { "type", "PReLU" }, { "negative_slopes", { 0.4 } } },
          [] (double x) { return x > 0 ? x : 0.4 * x; } },
        { "Sigmoid", "Sigmoid", sigmoid },
        { "SiLU", "SiLU", [] (double x) { return x * sigmoid (x); } },
        { "Hardswish", "Hardswish", [] (double x) { return x * std::clamp (x + 3.0, 0.0, 6.0) / 6.0; } },
        { "LeakyHardtanh",
          "LeakyHardtanh",
          [] (double x) { return x < -1 ? (x + 1) * 0.01 - 1 : (x > 1 ? (x - 1) * 0.01 + 1 : x); } },
        { "LeakyHardTanhWithParameters",
          json { { "type", "LeakyHardTanh" },
                 { "min_val", -0.5 },
                 { "max_val", 2.0 },
                 { "min_slope", 0.1 },
                 { "max_slope", 0.3 } },
          [] (double x) { return x < -0.5 ? (x + 0.5) * 0.1 - 0.5 : (x > 2 ? (x - 2) * 0.3 + 2 : x); } },
        { "Softsign", "Softsign", [] (double x) { return x / (1 + std::fabs (x)); } },
    };
}

class NamActivation : public testing::TestWithParam<ActivationCase>
{
protected:
    // Runs before each case, so the registration has to bear being repeated within one process.
    void SetUp() override { namtest::registerArchitectures(); }
};

TEST_P (NamActivation, ComputesItsFunction)
{
    const auto input = ramp();
    const auto output = activationOutput (GetParam().spec);
    // The models compute in float, whose neighbouring values near 8 lie up to about 1e-6 apart.
    // The tolerance of 2e-6 leaves little more than that rounding.
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (output[i], GetParam().function (input[i]), 2e-6) << "at x = " << input[i];
}

INSTANTIATE_TEST_SUITE_P (Functions,
                          NamActivation,
                          testing::ValuesIn (activationCases()),
                          [] (const testing::TestParamInfo<ActivationCase>& caseInfo)
                          { return std::string (caseInfo.param.name); });

// Switches fast tanh on for one test and back off after it, so other tests see exact tanh.
class NamFastTanhSwitch : public testing::Test
{
protected:
    void SetUp() override { namtest::registerArchitectures(); }
    // GoogleTest runs this even when an assertion has ended the test early, so a failure cannot
    // leave the switch on for others.
    void TearDown() override { nam::activations::Activation::disable_fast_tanh(); }
};

TEST_F (NamFastTanhSwitch, AffectsTanhInModelsBuiltAfterIt)
{
    // Built while the switch is still off, but run only at the end of the test.
    auto builtBefore = nam::get_dsp (passThroughModel ("Tanh"));
    nam::activations::Activation::enable_fast_tanh();
    EXPECT_TRUE (nam::activations::Activation::fast_tanh_enabled());

    const auto input = ramp();
    const auto fast = activationOutput ("Tanh");
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (fast[i], fastTanh (input[i]), 2e-6) << "at x = " << input[i];
    // The approximation is close to tanh but distinguishable from it (by up to 4e-4 here).
    EXPECT_EQ (fast, activationOutput ("Fasttanh"));
    float largestError = 0.0f;
    for (std::size_t i = 0; i < input.size(); ++i)
        largestError = std::max (largestError, std::fabs (fast[i] - std::tanh (input[i])));
    // This bound is 50 times the tolerance used above, so a model that still computed exact tanh
    // could not pass both checks.
    EXPECT_GT (largestError, 1e-4f);

    // The switch is still on here. Exact results show that the model kept the function chosen when
    // it was built, through both Reset and processing.
    builtBefore->SetPrewarmOnReset (false);
    builtBefore->Reset (48000.0, 64);
    const auto exact = namtest::runInBlocks (*builtBefore, input, 64);
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (exact[i], std::tanh (input[i]), 2e-6) << "at x = " << input[i];
}

TEST_F (NamFastTanhSwitch, LeavesOtherActivationsAlone)
{
    nam::activations::Activation::enable_fast_tanh();
    const auto input = ramp();
    const auto output = activationOutput ("Sigmoid");
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (output[i], sigmoid (input[i]), 2e-6) << "at x = " << input[i];
}

TEST_F (NamFastTanhSwitch, SwitchedOffAgainGivesExactTanh)
{
    // No model is built between the two calls, so this shows that the switch itself leaves nothing
    // behind.
    nam::activations::Activation::enable_fast_tanh();
    nam::activations::Activation::disable_fast_tanh();
    const auto input = ramp();
    const auto output = activationOutput ("Tanh");
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (output[i], std::tanh (input[i]), 2e-6) << "at x = " << input[i];
}
} // namespace
