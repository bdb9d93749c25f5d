/*
 * Checks that a spoilt model file is refused with an error that names the problem, and that
 * several format versions load. Each row of a table joins a function that builds a valid file, a
 * function that spoils it and the text expected in the error. The parameterised test loads the
 * file unspoilt first, so the later refusal can be put down to the change, then spoils that same
 * file and loads it again. Loading looks architectures up among registered factories, so the
 * fixture registers them ahead of each case.
 */
#include "libs/nam/NamTestModels.h"

#include "nam/get_dsp.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

namespace
{
using namtest::TestLayerArray;
using namtest::TestModel;
using nlohmann::json;

// Two channels, two layers, 0.7.0 keys: config.layers[0] is the array the cases break.
json newKeysFile()
{
    // The per-layer lists must stay equally long, because makeModelFile and weightCount index them
    // by the layer numbers of dilations. The cases rely on these values too: the PReLU case, for
    // one, expects its message to quote 2 channels.
    TestLayerArray array;
    array.channels = 2;
    array.dilations = { 1, 2 };
    array.kernelSizes = { 3, 3 };
    array.activations = { "Tanh", "Tanh" };
    // The false selects the new key style, with lists for kernel sizes, activations and gating
    // modes. Cases that index activation[0] or gating_mode[1] need those lists; the old style has
    // single values there.
    const TestModel model { { array }, false };
    // The fixed seed gives the same weights on each call. Their number is worked out from the same
    // model description, so it agrees with the config until a case changes one of the two.
    return namtest::makeModelFile (model, namtest::randomWeights (model, 1));
}

// Two arrays (3 channels with head size 2, then 2 channels), 0.5.x keys.
json legacyFile()
{
    TestLayerArray first;
    first.channels = 3;
    // The head output of this array is where the head sum of the next one starts, so this must
    // equal second.channels. LegacyHeadFeedsOtherWidth breaks the match by raising the second
    // width from 2 to 3.
    first.headSize = 2;
    first.dilations = { 1, 2 };
    // The old keys store a single kernel_size per array, and makeModelFile writes the first entry,
    // so the entries must be equal or the file would describe another model than the weights were
    // counted for.
    first.kernelSizes = { 3, 3 };
    first.headBias = false;
    TestLayerArray second;
    // Must equal first.channels, since the second array reads the layer output of the first.
    // LegacyInputOfOtherWidth sets it to 2 and expects the loader to ask for 3.
    second.inputSize = 3;
    second.channels = 2;
    second.dilations = { 8 };
    second.kernelSizes = { 3 };
    // The true selects the old key style, which puts gated, head_size and head_bias straight into
    // the layer array. The legacy cases erase or retype those keys.
    const TestModel model { { first, second }, true };
    return namtest::makeModelFile (model, namtest::randomWeights (model, 2));
}

// Returns a reference into file, so what a case assigns or erases through it changes the file
// itself. The non-const operator[] of the json library adds a null entry for an absent key instead
// of failing, so a mistyped key here would add an entry, not report one. Index 1 exists just in
// the legacy file.
json& layer (json& file, std::size_t index = 0)
{
    return file["config"]["layers"][index];
}

// One row of the table, filled by position, so the order of the fields must match the rows in
// errorCases.
struct ErrorCase
{
    // Becomes the suffix of the test name, so it must be unique in the table and hold only letters
    // and digits, as GoogleTest requires of parameter names.
    const char* name;
    // Called anew in each test, so the damage done by one case cannot reach another.
    std::function<json()> base;
    std::function<void (json&)> breakFile;
    const char* message; // a part of what() that names the problem
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo (const ErrorCase& testCase, std::ostream* stream)
{
    *stream << testCase.name;
}

// Builds the table. The changes are lambdas that run later, inside the test, on a file that has
// already loaded once. Where a case could trip more than one check, the expected text also fixes
// which check has to come first.
std::vector<ErrorCase> errorCases()
{
    // These are function pointers, not files: nothing is built until a test calls base().
    const auto modern = newKeysFile;
    const auto legacy = legacyFile;
    return {
        { "RootNotAnObject", modern, [] (json& f) { f = json::array(); }, "Model file must be a JSON object" },
        { "MissingVersion",
          modern,
          [] (json& f) { f.erase ("version"); },
          "Model file is missing the key \"version\"" },
        { "MissingArchitecture",
          modern,
          [] (json& f) { f.erase ("architecture"); },
          "missing the key \"architecture\"" },
        { "MissingConfig", modern, [] (json& f) { f.erase ("config"); }, "missing the key \"config\"" },
        { "MissingWeights", modern, [] (json& f) { f.erase ("weights"); }, "missing the key \"weights\"" },
        { "VersionTooOld", modern, [] (json& f) { f["version"] = "0.4.9"; }, "unsupported version: 0.4.9" },
        { "VersionMajorTooNew", modern, [] (json& f) { f["version"] = "1.0.0"; }, "unsupported version: 1.0.0" },
        { "VersionMinorTooNew", modern, [] (json& f) { f["version"] = "0.8.0"; }, "unsupported version: 0.8.0" },
        { "VersionWithTwoParts", modern, [] (json& f) { f["version"] = "0.5"; }, "unsupported version: 0.5" },
        { "VersionWithLetters", modern, [] (json& f) { f["version"] = "v0.5.0"; }, "unsupported version: v0.5.0" },
        { "VersionNotAString", modern, [] (json& f) { f["version"] = 5; }, "version must be a string" },
        { "UnknownArchitecture",
          modern,
          [] (json& f) { f["architecture"] = "Transformer"; },
          "No factory registered for architecture: Transformer" },
        { "ArchitectureNotAString",
          modern,
          [] (json& f) { f["architecture"] = json::array(); },
          "architecture must be a string" },
        { "Lstm", modern, [] (json& f) { f["architecture"] = "LSTM"; }, "LSTM models are not supported" },
        { "ConvNet", modern, [] (json& f) { f["architecture"] = "ConvNet"; }, "ConvNet models are not supported" },
        { "Linear", modern, [] (json& f) { f["architecture"] = "Linear"; }, "Linear models are not supported" },
        { "SlimmableContainer",
          modern,
          [] (json& f) { f["architecture"] = "SlimmableContainer"; },
          "SlimmableContainer models are not supported" },
        { "Sequential",
          modern,
          [] (json& f) { f["architecture"] = "Sequential"; },
          "Sequential models are not supported" },
        { "WeightsNotAnArray", modern, [] (json& f) { f["weights"] = json::object(); }, "weights must be an array" },
        { "TooFewWeights", modern, [] (json& f) { f["weights"].erase (f["weights"].size() - 1); }, "Weight mismatch" },
        { "TooManyWeights", modern, [] (json& f) { f["weights"].push_back (0.5); }, "Weight mismatch" },
        { "CountCheckedBeforeValues",
          modern,
          [] (json& f)
          {
              // Two faults at once: a value of the wrong type and one weight too many. Expecting
              // the mismatch message proves that the count is compared before the values are
              // looked at.
              f["weights"][0] = "not a number";
              f["weights"].push_back (0.5);
          },
          "Weight mismatch" },
        { "WeightNotANumber", modern, [] (json& f) { f["weights"][3] = "0.5"; }, "weights[3] must be a number" },
        { "WeightNull", modern, [] (json& f) { f["weights"][2] = nullptr; }, "weights[2] must be a number" },
        { "WeightBeyondFloat", modern, [] (json& f) { f["weights"][4] = 1e300; }, "weights[4] is not a finite float" },
        { "ConfigNotAnObject", modern, [] (json& f) { f["config"] = json::array(); }, "config must be an object" },
        { "MissingLayers",
          modern,
          [] (json& f) { f["config"].erase ("layers"); },
          "config is missing the key \"layers\"" },
        { "NoLayerArrays",
          modern,
          [] (json& f) { f["config"]["layers"] = json::array(); },
          "config.layers must not be empty" },
        { "MissingHeadScale",
          modern,
          [] (json& f) { f["config"].erase ("head_scale"); },
          "missing the key \"head_scale\"" },
        { "MissingChannels",
          modern,
          [] (json& f) { layer (f).erase ("channels"); },
          "config.layers[0] is missing the key \"channels\"" },
        { "ZeroChannels",
          modern,
          [] (json& f) { layer (f)["channels"] = 0; },
          "config.layers[0].channels must be an integer from 1" },
        { "ChannelsAsText",
          modern,
          [] (json& f) { layer (f)["channels"] = "2"; },
          "config.layers[0].channels must be an integer" },
        { "FractionalChannels",
          modern,
          [] (json& f) { layer (f)["channels"] = 2.5; },
          "config.layers[0].channels must be an integer" },
        { "NoDilations",
          modern,
          [] (json& f) { layer (f)["dilations"] = json::array(); },
          "config.layers[0].dilations must not be empty" },
        { "ZeroDilation",
          modern,
          [] (json& f) { layer (f)["dilations"][1] = 0; },
          "config.layers[0].dilations[1] must be an integer" },
        { "BothKernelKeys",
          modern,
          [] (json& f) { layer (f)["kernel_size"] = 3; },
          "exactly one of \"kernel_size\" and \"kernel_sizes\"" },
        { "NoKernelKey",
          modern,
          [] (json& f) { layer (f).erase ("kernel_sizes"); },
          "exactly one of \"kernel_size\" and \"kernel_sizes\"" },
        { "KernelSizesTooShort",
          modern,
          [] (json& f) { layer (f)["kernel_sizes"] = { 3 }; },
          "config.layers[0].kernel_sizes must have one entry per dilation" },
        { "UnknownActivation",
          modern,
          [] (json& f) { layer (f)["activation"] = "Softsigmoid"; },
          "Unknown activation type: Softsigmoid" },
        { "ActivationListTooLong",
          modern,
          [] (json& f) { layer (f)["activation"].push_back ("Tanh"); },
          "config.layers[0].activation must have one entry per layer" },
        { "ActivationWithoutType",
          modern,
          [] (json& f) {
              // A braced list of pairs that start with a string becomes a json object, here one
              // with a negative_slope but no type. The loader has to name the indexed path
              // activation[0] in its message.
              layer (f)["activation"][0] = { { "negative_slope", 0.1 } };
          },
          "config.layers[0].activation[0] is missing the key \"type\"" },
        { "ActivationAsNumber",
          modern,
          [] (json& f) { layer (f)["activation"][1] = 3; },
          "must be an activation name or an object" },
        { "ActivationParameterBeyondFloat",
          modern,
          [] (json& f) {
              // 1e300 is a finite double but lies far beyond the largest float, about 3.4e38, so
              // the check has to consider the value after narrowing.
              layer (f)["activation"][0] = { { "type", "LeakyReLU" }, { "negative_slope", 1e300 } };
          },
          "negative_slope must be a finite number" },
        { "PReLUSlopesForOtherChannelCount",
          modern,
          [] (json& f) {
              // With 2 channels the list may hold 1 slope, shared by both, or 2, one for each.
              // Three fits neither, and the message quotes the channel count.
              layer (f)["activation"][0] = { { "type", "PReLU" }, { "negative_slopes", { 0.1, 0.2, 0.3 } } };
          },
          "negative_slopes must hold one slope or one per channel (2)" },
        { "HardtanhBoundsReversed",
          modern,
          [] (json& f) {
              // Each bound is valid alone; the pair is wrong because the lower one, 1, lies above
              // the upper one, -1.
              layer (f)["activation"][0] = { { "type", "Hardtanh" }, { "min_val", 1 }, { "max_val", -1 } };
          },
          "min_val must not be above max_val" },
        { "BlendedGating",
          modern,
          [] (json& f) { layer (f)["gating_mode"][0] = "blended"; },
          "gating_mode \"blended\" is not supported" },
        { "UnknownGating",
          modern,
          [] (json& f) { layer (f)["gating_mode"][1] = "sometimes"; },
          "Invalid gating_mode: sometimes" },
        { "Bottleneck",
          modern,
          [] (json& f) { layer (f)["bottleneck"] = 1; },
          "a bottleneck (1) different from channels (2) is not supported" },
        { "GroupedConvolution",
          modern,
          [] (json& f) { layer (f)["groups_input"] = 2; },
          "grouped convolution (groups_input = 2) is not supported" },
        { "GroupedMixin",
          modern,
          [] (json& f) { layer (f)["groups_input_mixin"] = 2; },
          "grouped convolution (groups_input_mixin = 2)" },
        { "ActiveHead1x1",
          modern,
          [] (json& f) { layer (f)["head1x1"]["active"] = true; },
          "an active head1x1 is not supported" },
        { "InactiveLayer1x1",
          modern,
          [] (json& f) { layer (f)["layer1x1"]["active"] = false; },
          "an inactive layer1x1 is not supported" },
        { "GroupedLayer1x1",
          modern,
          [] (json& f) { layer (f)["layer1x1"]["groups"] = 2; },
          "a grouped layer1x1 (groups = 2) is not supported" },
        { "Layer1x1WithoutGroups",
          modern,
          [] (json& f) {
              // Replaces the whole object, which drops the groups key that makeModelFile wrote.
              // Setting active alone would have kept it.
              layer (f)["layer1x1"] = { { "active", true } };
          },
          "config.layers[0].layer1x1 is missing the key \"groups\"" },
        { "ActiveFilm",
          modern,
          [] (json& f) { layer (f)["conv_post_film"]["active"] = true; },
          "FiLM (conv_post_film) is not supported" },
        { "FilmActiveByDefault",
          modern,
          [] (json& f) {
              // There is no active key in this object, yet the refusal is expected, so leaving the
              // key out has to count as switched on.
              layer (f)["activation_pre_film"] = { { "shift", true } };
          },
          "FiLM (activation_pre_film) is not supported" },
        { "FilmSwitchedOnByTrue",
          modern,
          [] (json& f) { layer (f)["head1x1_post_film"] = true; },
          "FiLM (head1x1_post_film) is not supported" },
        { "Slimmable",
          modern,
          [] (json& f)
          {
              // makeModelFile writes null here, and that loads, so it is the object that must be
              // refused. The inner { 1, 2 } starts with a number and therefore becomes a json
              // array, not a pair.
              layer (f)["slimmable"] = { { "method", "slice_channels_uniform" },
                                         { "kwargs", { { "allowed_channels", { 1, 2 } } } } };
          },
          "a slimmable layer array is not supported" },
        { "ConditionDsp",
          modern,
          [] (json& f) { f["config"]["condition_dsp"] = newKeysFile(); },
          "a condition_dsp is not supported" },
        { "PostStackHead",
          modern,
          [] (json& f)
          {
              // Takes the place of the null that makeModelFile writes for the head. This is the
              // model-wide head under config, not the head object that each layer array has.
              f["config"]["head"] = {
                  { "channels", 2 }, { "out_channels", 1 }, { "kernel_sizes", { 1 } }, { "activation", "Tanh" }
              };
          },
          "a post-stack head is not supported" },
        { "TwoInputChannels",
          modern,
          [] (json& f) { f["config"]["in_channels"] = 2; },
          "a model with 2 input channels is not supported" },
        { "TwoOutputChannels",
          modern,
          [] (json& f) { layer (f)["head"]["out_channels"] = 2; },
          "a model with 2 output channels is not supported" },
        { "ConditionOfTwoChannels",
          modern,
          [] (json& f) { layer (f)["condition_size"] = 2; },
          "config.layers[0].condition_size must be 1" },
        { "FirstInputOfTwoChannels",
          modern,
          [] (json& f) { layer (f)["input_size"] = 2; },
          "config.layers[0].input_size must be 1" },
        { "ZeroHeadKernel",
          modern,
          [] (json& f) { layer (f)["head"]["kernel_size"] = 0; },
          "config.layers[0].head.kernel_size must be an integer from 1" },
        { "HeadWithoutBias",
          modern,
          [] (json& f) { layer (f)["head"].erase ("bias"); },
          "config.layers[0].head is missing the key \"bias\"" },
        { "HugeReceptiveField",
          modern,
          [] (json& f) {
              // The kernel sizes stay at 3, so each layer looks back (3 - 1) * 1048576 = 2097152
              // samples and the two together 4194304. Dilations do not enter the weight count, so
              // the weights still match and the receptive field is the reason for the refusal.
              layer (f)["dilations"] = { 1 << 20, 1 << 20 };
          },
          "receptive field exceeds the supported maximum" },
        { "LegacyWithoutHeadSize",
          legacy,
          [] (json& f) { layer (f).erase ("head_size"); },
          "config.layers[0] is missing the key \"head_size\"" },
        { "LegacyGatedAsText",
          legacy,
          [] (json& f) { layer (f)["gated"] = "yes"; },
          "config.layers[0].gated must be true or false" },
        { "LegacyHeadFeedsOtherWidth",
          legacy,
          [] (json& f) { layer (f, 1)["channels"] = 3; },
          "the head size (2) must equal the next array's channels (3)" },
        { "LegacyInputOfOtherWidth",
          legacy,
          [] (json& f) { layer (f, 1)["input_size"] = 2; },
          "config.layers[1].input_size must be 3" },
    };
}

class NamModelError : public testing::TestWithParam<ErrorCase>
{
protected:
    // Runs before each case, so registration is repeated many times in one process and has to
    // tolerate that.
    void SetUp() override { namtest::registerArchitectures(); }
};

TEST_P (NamModelError, IsRefusedWithAClearMessage)
{
    auto file = GetParam().base();
    // Guards the meaning of the case: if the base file were refused already, the error below would
    // say nothing about the change. ASSERT ends the test at once, before the file is spoilt.
    ASSERT_NO_THROW (nam::get_dsp (file)) << "the unbroken file must load";
    GetParam().breakFile (file);

    // Just nam::ModelError is caught. An exception of another type leaves the test body and
    // GoogleTest reports it as a failure, so the error type is checked as well as the text.
    try
    {
        nam::get_dsp (file);
        FAIL() << "no exception";
    }
    catch (const nam::ModelError& error)
    {
        // A substring search, so the wording around the expected part may change freely. The full
        // text is printed on failure.
        EXPECT_NE (std::string (error.what()).find (GetParam().message), std::string::npos)
            << "what(): " << error.what();
    }
}

// The lambda names each test after its row, so a single case can be picked by a filter such as
// MalformedFiles/NamModelError.ZeroChannels.
INSTANTIATE_TEST_SUITE_P (MalformedFiles,
                          NamModelError,
                          testing::ValuesIn (errorCases()),
                          [] (const testing::TestParamInfo<ErrorCase>& caseInfo)
                          { return std::string (caseInfo.param.name); });

// Covers the accepted side of the version check, whose refused side is in the table: 0.7.2 loads
// here while 0.8.0 and 0.4.9 are refused there.
TEST (NamModelVersions, FormatVersionsFromHalfFiveToSevenLoad)
{
    namtest::registerArchitectures();
    for (const char* version : { "0.5.0", "0.5.4", "0.6.0", "0.7.0", "0.7.2" })
    {
        auto file = newKeysFile();
        // The version string alone changes; the keys stay in the new style. The new keys must
        // therefore load under 0.5.0 as well.
        file["version"] = version;
        EXPECT_NE (nam::get_dsp (file), nullptr) << version;
    }
}
} // namespace
