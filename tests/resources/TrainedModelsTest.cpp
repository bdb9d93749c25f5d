/*
 * Loads shipped model files and checks their metadata, their numerical output, their silence and
 * how strongly they compress. The parameterised tests get a model name from the list near the end,
 * and the fixture parses that file before each test builds its own model from it. The ladder test
 * works outside the fixture and measures tone levels through a helper that loads a fresh model per
 * call. Wherever a model runs, the architectures are registered first, then the model is built,
 * reset and fed in blocks.
 */
#include "libs/nam/NamTestModels.h"

#include "nam/get_dsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
const std::string modelFolder = std::string (GRIMHALDE_SOURCE_DIR) + "/resources/models/";
const std::string vectorFolder = std::string (GRIMHALDE_SOURCE_DIR) + "/tests/data/trained_models/";

// Each shipped model against the trainer's own forward pass on a short input, run the way a
// host runs it: reset with prewarm, then blocks shorter than the maximum and not a power of two.
class TrainedModels : public testing::TestWithParam<const char*>
{
protected:
    // Runs before each parameter of each test, so the registration is repeated many times in one
    // process and has to tolerate that.
    void SetUp() override
    {
        namtest::registerArchitectures();
        modelFile = namtest::readJson (modelFolder + GetParam() + ".nam");
    }

    nlohmann::json modelFile;
};

TEST_P (TrainedModels, HaveTheShippedShapeAndDescription)
{
    EXPECT_EQ (modelFile.at ("version"), "0.7.0");
    EXPECT_EQ (modelFile.at ("architecture"), "WaveNet");
    EXPECT_EQ (modelFile.at ("sample_rate"), 48000);
    EXPECT_EQ (modelFile.at ("weights").size(), 1871u);
    const auto& layers = modelFile.at ("config").at ("layers");
    // Stops here on a mismatch, because indexing a const JSON array past its end is undefined.
    ASSERT_EQ (layers.size(), 1u);
    EXPECT_EQ (layers[0].at ("channels"), 3);
    EXPECT_EQ (layers[0].at ("dilations").size(), 23u);
    const auto& metadata = modelFile.at ("metadata");
    EXPECT_TRUE (metadata.at ("loudness").is_number());
    EXPECT_TRUE (metadata.at ("gain").is_number());
    EXPECT_TRUE (metadata.at ("gear_type").is_string());
    EXPECT_TRUE (metadata.at ("tone_type").is_string());
}

TEST_P (TrainedModels, RuntimeReproducesTheTrainersOutput)
{
    const auto input = namtest::readFloats (vectorFolder + "input.f32");
    const auto expected = namtest::readFloats (vectorFolder + GetParam() + ".f32");
    // Two empty files would pass the size check below, and no sample would be compared.
    ASSERT_FALSE (input.empty());
    ASSERT_EQ (input.size(), expected.size());
    const auto model = nam::get_dsp (modelFile);
    ASSERT_NE (model, nullptr);
    model->Reset (48000.0, 128);
    // The limit is absolute and holds for the worst sample: 1e-5 is 100 dB below an amplitude of
    // 1.0.
    EXPECT_LE (namtest::maxAbsDifference (namtest::runInBlocks (*model, input, 100), expected), 1e-5f);
}

TEST_P (TrainedModels, IdleWithoutDc)
{
    const auto model = nam::get_dsp (modelFile);
    ASSERT_NE (model, nullptr);
    model->Reset (48000.0, 512);
    const auto output = namtest::runInBlocks (*model, std::vector<float> (48000, 0.0f), 512);
    float largest = 0.0f;
    // The absolute value catches offsets of either sign, and the scan starts at the first sample,
    // so a start-up transient counts as well. The limit of 1e-4 is 80 dB below 1.0.
    for (float sample : output)
        largest = std::max (largest, std::abs (sample));
    EXPECT_LT (largest, 1e-4f);
}

// Each name selects both a .nam model and a .f32 reference output, so a new entry needs both
// files.
INSTANTIATE_TEST_SUITE_P (AllProfiles,
                          TrainedModels,
                          testing::Values ("amp01",
                                           "amp02",
                                           "amp03",
                                           "amp04",
                                           "amp05",
                                           "amp06",
                                           "amp07",
                                           "amp08",
                                           "amp09",
                                           "pedal1",
                                           "pedal2",
                                           "pedal3",
                                           "pedal4"));
// Output level of a profile for one second of a 220 Hz tone at the given peak level, measured
// over its second half (past the attack), in dB.
double toneLevelDb (const std::string& name, double peakDb)
{
    namtest::registerArchitectures();
    const auto model = nam::get_dsp (namtest::readJson (modelFolder + name + ".nam"));
    if (model == nullptr)
        return 0.0;
    model->Reset (48000.0, 512);
    std::vector<float> tone (48000);
    // Peak dB to linear amplitude: -3 dB gives about 0.708 and -27 dB about 0.045.
    const double amplitude = std::pow (10.0, peakDb / 20.0);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float> (amplitude
                                      * std::sin (2.0 * 3.14159265358979 * 220.0 * static_cast<double> (i) / 48000.0));
    const auto output = namtest::runInBlocks (*model, tone, 512);
    double power = 0.0;
    // Half of 48000 samples is 0.5 s, exactly 110 cycles of 220 Hz, so no partial cycle skews the
    // mean.
    for (size_t i = output.size() / 2; i < output.size(); ++i)
        power += static_cast<double> (output[i]) * output[i];
    // Ten times the log of the mean square is the RMS level. The floor of 1e-30 turns pure silence
    // into -300 dB instead of the log of zero.
    return 10.0 * std::log10 (std::max (power / static_cast<double> (output.size() / 2), 1e-30));
}

TEST (TrainedModelLadder, EachProfileCompressesMoreThanTheOneBefore)
{
    // The output span for two picking strengths 24 dB apart: 24 dB for a clean profile, less the
    // more a profile saturates.
    double previousSpan = 24.5;
    // The half dB above 24 is slack for the first profile only. Each later span must be strictly
    // smaller than its neighbour's, so 18 dB after 20 dB passes and 18 dB after 18 dB fails.
    for (int profile = 1; profile <= 9; ++profile)
    {
        const std::string name = "amp0" + std::to_string (profile);
        const double span = toneLevelDb (name, -3.0) - toneLevelDb (name, -27.0);
        EXPECT_LT (span, previousSpan) << name << " spans " << span << " dB, profile " << profile - 1 << " "
                                       << previousSpan << " dB";
        previousSpan = span;
    }
}
} // namespace
