#include "libs/nam/NamTestModels.h"

#include "nam/get_dsp.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const std::string modelFolder = std::string(GRIMHALDE_SOURCE_DIR) + "/resources/models/";
const std::string vectorFolder = std::string(GRIMHALDE_SOURCE_DIR) + "/tests/data/trained_models/";

// Each shipped model against the trainer's own forward pass on a short input, run the way a
// host runs it: reset with prewarm, then blocks shorter than the maximum and not a power of two.
class TrainedModels : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        namtest::registerArchitectures();
        modelFile = namtest::readJson(modelFolder + GetParam() + ".nam");
    }

    nlohmann::json modelFile;
};

TEST_P(TrainedModels, HaveTheShippedShapeAndDescription)
{
    EXPECT_EQ(modelFile.at("version"), "0.7.0");
    EXPECT_EQ(modelFile.at("architecture"), "WaveNet");
    EXPECT_EQ(modelFile.at("sample_rate"), 48000);
    EXPECT_EQ(modelFile.at("weights").size(), 1871u);
    const auto& layers = modelFile.at("config").at("layers");
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].at("channels"), 3);
    EXPECT_EQ(layers[0].at("dilations").size(), 23u);
    const auto& metadata = modelFile.at("metadata");
    EXPECT_TRUE(metadata.at("loudness").is_number());
    EXPECT_TRUE(metadata.at("gain").is_number());
    EXPECT_TRUE(metadata.at("gear_type").is_string());
    EXPECT_TRUE(metadata.at("tone_type").is_string());
}

TEST_P(TrainedModels, RuntimeReproducesTheTrainersOutput)
{
    const auto input = namtest::readFloats(vectorFolder + "input.f32");
    const auto expected = namtest::readFloats(vectorFolder + GetParam() + ".f32");
    ASSERT_FALSE(input.empty());
    ASSERT_EQ(input.size(), expected.size());
    const auto model = nam::get_dsp(modelFile);
    ASSERT_NE(model, nullptr);
    model->Reset(48000.0, 128);
    EXPECT_LE(namtest::maxAbsDifference(namtest::runInBlocks(*model, input, 100), expected), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(AllProfiles, TrainedModels,
                         testing::Values("amp01", "amp02", "amp03", "amp04", "amp05", "amp06", "amp07", "amp08",
                                         "amp09", "pedal1", "pedal2", "pedal3", "pedal4"));
} // namespace
