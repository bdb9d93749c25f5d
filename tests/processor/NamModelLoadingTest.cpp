/*
 * Follows an amp model from JSON text to a running instance and checks each stage on the way.
 * parseNamModel chooses which model to use, createNamDsp builds it with a buffer sized from the
 * host's rate and block, and the resource loaders add opening by name, logging and the stereo
 * pair. The loader tests put text on a ModelShelf and hand over its opener, so each test decides
 * which names exist. Two kinds of failure are kept apart: a name with no file gives null quietly,
 * while a file that is there but unusable gives null and a log line.
 */
#include "processor/NamModelLoading.h"
#include "processor/AmpTestModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using amptest::CapturingLogger;
using amptest::ModelShelf;

TEST (AmpProfileIndex, RoundsHalvesUpWithinOneToNine)
{
    // The pairs sit on both sides of the rounding points and beyond both ends: 1.49 stays 1 while
    // 1.5 becomes 2, and 12 is held at 9. NaN has to be handled explicitly because it fails every
    // ordered comparison; it maps to the lowest profile.
    const std::vector<std::pair<float, int>> cases { { -3.0f, 1 },
                                                     { 0.0f, 1 },
                                                     { 1.0f, 1 },
                                                     { 1.49f, 1 },
                                                     { 1.5f, 2 },
                                                     { 5.4f, 5 },
                                                     { 5.5f, 6 },
                                                     { 8.5f, 9 },
                                                     { 9.0f, 9 },
                                                     { 12.0f, 9 },
                                                     { std::numeric_limits<float>::quiet_NaN(), 1 } };
    for (const auto& [value, profile] : cases)
        EXPECT_EQ (roundProfileIndex (value), profile) << value;
}

// Builds one well-formed container entry. The inner model carries no sample rate or metadata of
// its own, so whatever the parsed result shows of them must have come from the container.
nlohmann::json submodel (double maxValue, const char* name)
{
    return { { "max_value", maxValue }, { "model", { { "architecture", "WaveNet" }, { "name", name } } } };
}

TEST (NamModelParsing, ASlimmableContainerGivesItsSmallestSubModelWithTheContainersRateAndMetadata)
{
    // The list mixes usable entries with ones to be passed over: a bare string, and an entry whose
    // max_value is the text "0.1", which would win if it were read as a number. Two entries tie at
    // 0.5, and the earlier one must be chosen.
    nlohmann::json container = {
        { "architecture", "SlimmableContainer" },
        { "sample_rate", 48000 },
        { "metadata", { { "loudness", -20.0 } } },
        { "config",
          { { "submodels",
              { submodel (1.0, "large"),
                "not a submodel",
                { { "max_value", "0.1" }, { "model", {} } },
                submodel (0.5, "first small"),
                submodel (0.5, "second small") } } } },
    };

    const auto chosen = parseNamModel (container);
    EXPECT_EQ (chosen["name"], "first small");
    EXPECT_EQ (chosen["sample_rate"], 48000);
    EXPECT_EQ (chosen["metadata"]["loudness"], -20.0);

    // Index 3 is "first small", counting the unusable entries too. With its own 44100 present, the
    // container's 48000 must not overwrite it.
    container["config"]["submodels"][3]["model"]["sample_rate"] = 44100;
    EXPECT_EQ (parseNamModel (container)["sample_rate"], 44100) << "a sub-model's own rate stays";
}

TEST (NamModelParsing, AnythingElseIsTakenAsItIs)
{
    // Each file lacks something that unwrapping needs: the container architecture, a non-empty
    // list, a usable entry, a config, or even an object at the top level. The parser must hand
    // these back unchanged rather than throw, which leaves rejecting them to the later creation
    // step.
    const std::vector<nlohmann::json> files {
        { { "architecture", "WaveNet" }, { "config", { { "submodels", { submodel (0.5, "x") } } } } },
        { { "architecture", "SlimmableContainer" }, { "config", { { "submodels", nlohmann::json::array() } } } },
        { { "architecture", "SlimmableContainer" }, { "config", { { "submodels", { "none usable" } } } } },
        { { "architecture", "SlimmableContainer" } },
        nlohmann::json::array(),
    };
    for (const auto& file : files)
        EXPECT_EQ (parseNamModel (file), file) << file.dump();
}

TEST (NamModelCreation, BuffersHoldOneHostBlockAt48kHzAndNeverFewerThan64)
{
    struct Case
    {
        double rate;
        int block;
        int expected;
    };
    // The host block is converted to 48 kHz and rounded up: 512 * 48000 / 44100 = 557.3 gives 558,
    // and 100 samples at 22050 Hz give 217.7, so 218. At 96 kHz a block of 64 needs just 32, which
    // the minimum lifts to 64. A rate or block of zero gives 0, so the minimum does not apply
    // there.
    const std::vector<Case> cases { { 44100.0, 512, 558 }, { 96000.0, 64, 64 }, { 48000.0, 4096, 4096 },
                                    { 22050.0, 100, 218 }, { 0.0, 512, 0 },     { 44100.0, 0, 0 } };
    const auto file = nlohmann::json::parse (amptest::scaledCopyModelFile (1.0f));
    for (const auto& c : cases)
    {
        const auto model = createNamDsp (file, c.rate, c.block);
        ASSERT_NE (model, nullptr);
        EXPECT_EQ (model->GetMaxBufferSize(), c.expected) << c.rate << " Hz, blocks of " << c.block;
        // Prewarming on reset stays off, so code that wants a settled model calls prewarm itself,
        // as the example model test does.
        EXPECT_FALSE (model->GetPrewarmOnReset());
    }
}

TEST (NamModelLoading, AModelFileBecomesARunningInstance)
{
    ModelShelf shelf;
    shelf.put ("amp03.nam", amptest::scaledCopyModelFile (0.5f));
    const auto model = loadNamModelResource ("amp03.nam", 44100.0, 128, shelf.opener());
    ASSERT_NE (model, nullptr);

    // A block of 128 at 44.1 kHz gives a buffer of 140 samples (139.3 rounded up), so 1000 samples
    // cannot go through in one call and must be split. Each output being 0.8 * 0.5 = 0.4 shows
    // that no chunk is skipped or processed twice.
    std::vector<float> samples (1000, 0.8f);
    runModelInChunks (*model, samples.data(), static_cast<int> (samples.size()));
    for (float sample : samples)
        ASSERT_FLOAT_EQ (sample, 0.4f);
}

struct BrokenFile
{
    const char* what;
    std::string text;
};

// Keeps the rest of the file valid, so it parses and names a supported architecture; the failure
// comes only when the weights are handed to the network.
std::string withTooFewWeights()
{
    auto file = nlohmann::json::parse (amptest::scaledCopyModelFile (1.0f));
    file["weights"] = { 1.0, 2.0 };
    return file.dump();
}

class NamModelLoadingFailure : public ::testing::TestWithParam<BrokenFile>
{
};

TEST_P (NamModelLoadingFailure, IsLoggedWithTheReasonAndGivesNothing)
{
    ModelShelf shelf;
    shelf.put ("amp05.nam", GetParam().text);
    CapturingLogger logger;

    EXPECT_EQ (loadNamModelResource ("amp05.nam", 48000.0, 512, shelf.opener()), nullptr);

    // Both pointers start out holding models, so the null checks below prove that a failed load
    // clears them instead of leaving the previous models in place.
    std::shared_ptr<nam::DSP> left = std::make_shared<amptest::ScaledCopyModel> (1.0f);
    std::shared_ptr<nam::DSP> right = std::make_shared<amptest::ScaledCopyModel> (1.0f);
    EXPECT_FALSE (loadNamModelResourcePair ("amp05.nam", 48000.0, 512, left, right, true, shelf.opener()));
    EXPECT_EQ (left, nullptr);
    EXPECT_EQ (right, nullptr);

    // One line comes from the single load and one from the pair, so a stereo request reports a
    // broken file once, not once per channel.
    ASSERT_EQ (logger.lines.size(), 2);
    for (const auto& line : logger.lines)
    {
        EXPECT_TRUE (line.startsWith ("GRIMHALDE NAM load failed for amp05.nam: ")) << line;
        // Text must follow the prefix, otherwise the log would say that the load failed but not
        // why.
        EXPECT_GT (line.length(), juce::String ("GRIMHALDE NAM load failed for amp05.nam: ").length()) << line;
    }
}

INSTANTIATE_TEST_SUITE_P (
    BrokenFiles,
    NamModelLoadingFailure,
    ::testing::Values (BrokenFile { "not JSON", "{ \"architecture\": \"WaveNet\", " },
                       BrokenFile { "an empty file", "" },
                       BrokenFile { "an architecture the runtime does not run",
                                    R"({"version": "0.5.4", "architecture": "LSTM", "config": {}, "weights": []})" },
                       BrokenFile { "too few weights", withTooFewWeights() },
                       BrokenFile { "a JSON array", "[1, 2, 3]" }),
    [] (const auto& paramInfo)
    {
        // GoogleTest accepts only letters, digits and underscores in parameterised test names, and
        // the names must be unique. Other characters are dropped and spaces replaced, so "an empty
        // file" becomes "an_empty_file".
        auto name = juce::String (paramInfo.param.what)
                        .retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ");
        return name.replaceCharacter (' ', '_').toStdString();
    });

TEST (NamModelLoading, AMissingFileGivesNothingAndNoLogLine)
{
    ModelShelf shelf;
    CapturingLogger logger;
    // Both start as null, as there is nothing to clear here; what matters is the false result and
    // the silent log.
    std::shared_ptr<nam::DSP> left, right;

    EXPECT_EQ (loadNamModelResource ("amp07.nam", 48000.0, 512, shelf.opener()), nullptr);
    EXPECT_FALSE (loadNamModelResourcePair ("amp07.nam", 48000.0, 512, left, right, true, shelf.opener()));
    EXPECT_TRUE (logger.lines.isEmpty()) << logger.lines.joinIntoString ("\n");
}

TEST (NamModelLoading, AStereoPairIsTwoInstancesFromOneOpening)
{
    ModelShelf shelf;
    shelf.put ("amp02.nam", amptest::scaledCopyModelFile (1.0f));
    std::shared_ptr<nam::DSP> left, right;

    EXPECT_TRUE (loadNamModelResourcePair ("amp02.nam", 48000.0, 512, left, right, true, shelf.opener()));
    EXPECT_NE (left, nullptr);
    EXPECT_NE (right, nullptr);
    EXPECT_NE (left, right);
    // The file is opened once and both instances are built from that one read, yet they must be
    // separate objects, since each channel's model keeps its own signal history.
    EXPECT_EQ (shelf.opened ("amp02.nam"), 1);

    // The same pointers are reused with stereo off, so the right one still holds a model and has
    // to be reset to null.
    EXPECT_TRUE (loadNamModelResourcePair ("amp02.nam", 48000.0, 512, left, right, false, shelf.opener()));
    EXPECT_NE (left, nullptr);
    EXPECT_EQ (right, nullptr);
}

TEST (NamModelLoading, TheExampleModelOfTheProductsShapeLoadsAndRuns)
{
    const auto text = amptest::exampleModelText();
    if (text.empty())
        GTEST_SKIP() << "the shared example model is absent";

    ModelShelf shelf;
    shelf.put ("amp01.nam", text);
    const auto model = loadNamModelResource ("amp01.nam", 44100.0, 512, shelf.opener());
    ASSERT_NE (model, nullptr);
    model->prewarm();

    std::vector<float> samples (2000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin (0.05f * static_cast<float> (i));
    runModelInChunks (*model, samples.data(), static_cast<int> (samples.size()));

    float peak = 0.0f;
    for (float sample : samples)
    {
        ASSERT_TRUE (std::isfinite (sample));
        peak = std::max (peak, std::abs (sample));
    }
    // The finite check alone would pass on silence, so the peak must also show that the 0.3 sine
    // produced some output.
    EXPECT_GT (peak, 0.01f);
}
} // namespace
