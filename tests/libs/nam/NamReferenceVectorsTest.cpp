/*
 * Compares model output with stored reference vectors, once through the normal loader and once for
 * each instruction set the machine supports. The fixture loads a model, the common input and the
 * expected output by file stem, and skips the test when the folder is absent.
 */
#include "libs/nam/NamTestModels.h"
#include "libs/nam/src/wavenet.h"
#include "libs/nam/src/wavenet_kernels.h"

#include "nam/get_dsp.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using nam::detail::KernelTarget;

// The shared reference vectors: reset at 48 kHz with blocks of 64 (which prewarms), then the
// input in blocks of 64, fast tanh off.
class NamReferenceVectors : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        folder = namtest::referenceFolder();
        // Skipping or a failed ASSERT in SetUp keeps the test body from running, so the bodies can
        // count on loaded, equally long vectors.
        if (folder.empty())
            GTEST_SKIP() << "reference vectors not present";
        namtest::registerArchitectures();
        modelFile = namtest::readJson (folder + "/" + GetParam() + ".nam");
        input = namtest::readFloats (folder + "/input.f32");
        expected = namtest::readFloats (folder + "/" + GetParam() + ".expected.f32");
        ASSERT_EQ (input.size(), expected.size());
    }

    // The reset comes first, so the output does not depend on what the model played before.
    std::vector<float> run (nam::DSP& model) const
    {
        model.Reset (48000.0, 64);
        return namtest::runInBlocks (model, input, 64);
    }

    std::string folder;
    nlohmann::json modelFile;
    std::vector<float> input;
    std::vector<float> expected;
};

TEST_P (NamReferenceVectors, MatchTheReferenceOutput)
{
    const auto model = nam::get_dsp (modelFile);
    ASSERT_NE (model, nullptr);
    EXPECT_LE (namtest::maxAbsDifference (run (*model), expected), 1e-5f);
}

TEST_P (NamReferenceVectors, MatchOnEveryInstructionSetThisMachineRuns)
{
    for (const auto target : { KernelTarget::sse2, KernelTarget::avx2, KernelTarget::avx512 })
    {
        if (!nam::detail::isKernelTargetSupported (target))
            continue;
        SCOPED_TRACE (static_cast<int> (target));
        const auto model = nam::detail::WaveNet::create (modelFile.at ("config"), modelFile.at ("weights"), target);
        EXPECT_LE (namtest::maxAbsDifference (run (*model), expected), 1e-5f);
    }
}

// Each value is a file stem: "wavenet" reads wavenet.nam and wavenet.expected.f32.
INSTANTIATE_TEST_SUITE_P (ExampleModels, NamReferenceVectors, testing::Values ("wavenet", "a2_nano3"));
} // namespace
