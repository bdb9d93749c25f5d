/*
 * Checks how a loaded WaveNet model behaves while it processes audio: block sizes, in-place use,
 * independence of instances, reset, prewarm and allocation. The fixture builds one model file and
 * one signal, and most tests run that signal through two differently driven models and compare the
 * outputs. Zero tolerance is used where the same arithmetic is expected, a small one where
 * rounding may differ. One test compares with the plain evaluator of the test helpers instead of a
 * second model, and the last looks at the slimmable interface.
 */
#include "libs/nam/NamTestModels.h"
#include "libs/nam/src/wavenet.h"
#include "libs/nam/src/wavenet_kernels.h"
#include "support/AllocationCounter.h"

#include "nam/get_dsp.h"
#include "nam/slimmable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace
{
using namtest::TestLayerArray;
using namtest::TestModel;

// Two arrays with a long receptive field (well over one 4096 block), a gated layer and a head
// kernel, so every history matters.
TestModel processingModel()
{
    TestLayerArray first;
    first.channels = 3;
    // Equal to second.channels, as the second array starts its head sum from this array's head
    // output.
    first.headSize = 2;
    // With kernels of 3 each layer looks back twice its dilation, together 2 * 1365 = 2730
    // samples.
    first.dilations = { 1, 4, 16, 64, 256, 1024 };
    first.kernelSizes = { 3, 3, 3, 3, 3, 3 };
    // Layers 1 and 4 are gated, so their convolutions have 6 output rows instead of 3: three for
    // the values and three for the gates.
    first.gated = { false, true, false, false, true, false };
    first.activations = { "Tanh", "Tanh", "Softsign", "Tanh", "Tanh", "Sigmoid" };
    first.headKernelSize = 4;

    TestLayerArray second;
    second.inputSize = 3;
    second.channels = 2;
    // With a kernel of 2 this one layer adds 2048 samples of history.
    second.dilations = { 2048 };
    second.kernelSizes = { 2 };
    second.headKernelSize = 3;
    return TestModel { { first, second }, false };
}

class NamProcessing : public testing::Test
{
protected:
    // Seed 3 is used again by tests that rebuild the weights, so the two must change together. The
    // 9000 samples exceed the 4784 of the receptive field, so late outputs depend on a history
    // filled wholly by the signal.
    void SetUp() override
    {
        namtest::registerArchitectures();
        modelFile = namtest::makeModelFile (processingModel(), namtest::randomWeights (processingModel(), 3));
        signal = namtest::testSignal (9000, 11);
    }

    // Returns a model ready to play: Reset sizes the buffers and, as prewarm on reset is on by
    // default, also settles the histories.
    std::unique_ptr<nam::DSP> makeModel (int maxBufferSize) const
    {
        auto model = nam::get_dsp (modelFile);
        model->Reset (48000.0, maxBufferSize);
        return model;
    }

    nlohmann::json modelFile;
    std::vector<float> signal;
};

TEST_F (NamProcessing, OutputDoesNotDependOnTheBlockSize)
{
    const auto model = makeModel (64);
    const auto reference = namtest::runInBlocks (*model, signal, 64);

    for (const int blockSize : { 1, 7, 64, 333, 4096 })
    {
        SCOPED_TRACE (blockSize);
        // Each model is reset with the very block size it then gets. At 333 the run ends in a
        // block of 9 samples, at 4096 in one of 808.
        const auto sized = makeModel (blockSize);
        EXPECT_LE (namtest::maxAbsDifference (namtest::runInBlocks (*sized, signal, blockSize), reference), 1e-6f);
    }
}

// Short calls end in part-filled tiles, which the kernels run narrower than their whole tiles;
// every sample must still get exactly the arithmetic (fused multiply-adds included) it gets in a
// long block, on every instruction set.
TEST_F (NamProcessing, ShortCallsGiveTheBitsOfLongBlocksOnEveryInstructionSet)
{
    using nam::detail::KernelTarget;
    // The sizes add up to 210, so the signal takes 42 full rounds, then six more calls (117
    // samples), and a last call cut from 64 to 63.
    const int callSizes[] = { 8, 1, 13, 24, 31, 40, 64, 3, 17, 9 };

    for (const auto target : { KernelTarget::sse2, KernelTarget::avx2, KernelTarget::avx512 })
    {
        // Running kernels for instructions the processor lacks would crash, so such targets are
        // passed over.
        if (!nam::detail::isKernelTargetSupported (target))
            continue;
        SCOPED_TRACE (static_cast<int> (target));
        // Builds the WaveNet directly, because get_dsp is called without a target and gives no say
        // in the instruction set.
        const auto makeForTarget = [&] (int maxBufferSize)
        {
            auto model = nam::detail::WaveNet::create (modelFile.at ("config"), modelFile.at ("weights"), target);
            model->Reset (48000.0, maxBufferSize);
            return model;
        };

        // The reference comes from the same target, since exact equality is asked for between call
        // sizes, not between instruction sets.
        const auto longBlocks = makeForTarget (4096);
        const auto reference = namtest::runInBlocks (*longBlocks, signal, 4096);

        const auto shortCalls = makeForTarget (64);
        auto input = signal;
        std::vector<float> output (signal.size());
        std::size_t start = 0;
        for (std::size_t call = 0; start < input.size(); ++call)
        {
            const auto size =
                std::min (static_cast<std::size_t> (callSizes[call % std::size (callSizes)]), input.size() - start);
            shortCalls->process (input.data() + start, output.data() + start, static_cast<int> (size));
            start += size;
        }

        EXPECT_EQ (namtest::maxAbsDifference (output, reference), 0.0f);
    }
}

TEST_F (NamProcessing, BlocksLongerThanTheMaximumRunInPieces)
{
    const auto model = makeModel (64);
    const auto reference = namtest::runInBlocks (*model, signal, 64);

    const auto whole = makeModel (64);
    std::vector<float> output (signal.size());
    auto input = signal;
    // One call of 9000 samples on a model reset for 64. The result must match the run in separate
    // calls of 64.
    whole->process (input.data(), output.data(), static_cast<int> (input.size()));
    EXPECT_LE (namtest::maxAbsDifference (output, reference), 1e-6f);
}

TEST_F (NamProcessing, InPlaceEqualsOutOfPlace)
{
    // Calls of 100 stay below the maximum of 128. runInBlocks feeds from its own block buffer, so
    // input and output differ there.
    const auto outOfPlace = makeModel (128);
    const auto reference = namtest::runInBlocks (*outOfPlace, signal, 100);

    const auto inPlace = makeModel (128);
    auto samples = signal;
    for (std::size_t start = 0; start < samples.size(); start += 100)
    {
        const auto n = static_cast<int> (std::min<std::size_t> (100, samples.size() - start));
        inPlace->process (samples.data() + start, samples.data() + start, n);
    }
    EXPECT_LE (namtest::maxAbsDifference (samples, reference), 0.0f);
}

TEST_F (NamProcessing, TwoInstancesFromOneFileAreIndependent)
{
    const auto untouched = modelFile;
    const auto left = makeModel (64);
    const auto right = makeModel (64);
    // Loading must leave the json as it was, or the second instance would be built from another
    // file than the first.
    EXPECT_EQ (modelFile, untouched);

    const auto otherSignal = namtest::testSignal (signal.size(), 99);
    std::vector<float> leftOut (signal.size());
    std::vector<float> rightOut (signal.size());
    auto leftIn = signal;
    auto rightIn = otherSignal;
    // The calls alternate, so a buffer shared by the two instances would mix their histories and
    // show up against the models that run alone below.
    for (std::size_t start = 0; start < signal.size(); start += 64)
    {
        const auto n = static_cast<int> (std::min<std::size_t> (64, signal.size() - start));
        left->process (leftIn.data() + start, leftOut.data() + start, n);
        right->process (rightIn.data() + start, rightOut.data() + start, n);
    }

    EXPECT_LE (namtest::maxAbsDifference (leftOut, namtest::runInBlocks (*makeModel (64), signal, 64)), 0.0f);
    EXPECT_LE (namtest::maxAbsDifference (rightOut, namtest::runInBlocks (*makeModel (64), otherSignal, 64)), 0.0f);
}

TEST_F (NamProcessing, ResetClearsAllHistory)
{
    const auto fresh = makeModel (256);
    const auto reference = namtest::runInBlocks (*fresh, signal, 256);

    const auto used = makeModel (256);
    // 20000 samples of another signal overwrite all 4784 samples of history before the reset.
    namtest::runInBlocks (*used, namtest::testSignal (20000, 7), 256);
    used->Reset (48000.0, 256);
    EXPECT_LE (namtest::maxAbsDifference (namtest::runInBlocks (*used, signal, 256), reference), 0.0f);

    // The same holds without prewarm: the histories are zero again, not what the noise left.
    auto silentStart = nam::get_dsp (modelFile);
    // The setting outlasts Reset: it is made once and must still hold for the second reset below.
    silentStart->SetPrewarmOnReset (false);
    silentStart->Reset (48000.0, 256);
    const auto fromSilence = namtest::runInBlocks (*silentStart, signal, 256);
    namtest::runInBlocks (*silentStart, namtest::testSignal (20000, 7), 256);
    silentStart->Reset (48000.0, 256);
    EXPECT_LE (namtest::maxAbsDifference (namtest::runInBlocks (*silentStart, signal, 256), fromSilence), 0.0f);
}

TEST_F (NamProcessing, PrewarmReachesTheStateOfALongSilence)
{
    auto model = nam::get_dsp (modelFile);
    EXPECT_TRUE (model->GetPrewarmOnReset());
    // Adds up to 4784: one current sample, 2730 and 3 for the first array's layers and head kernel
    // of 4, 2048 and 2 for the second array's.
    EXPECT_EQ (model->GetPrewarmSamples(), 1 + 2 * (1 + 4 + 16 + 64 + 256 + 1024) + 3 + 2048 + 2 * 1);

    const auto prewarmed = makeModel (64);
    const auto afterPrewarm = namtest::runInBlocks (*prewarmed, signal, 64);

    model->SetPrewarmOnReset (false);
    model->Reset (48000.0, 64);
    // Silence is not the same as zeroed history: layer biases give non-zero values even for zero
    // input. 20000 zeros are enough for those values to fill the histories.
    namtest::runInBlocks (*model, std::vector<float> (20000, 0.0f), 64);
    EXPECT_LE (namtest::maxAbsDifference (namtest::runInBlocks (*model, signal, 64), afterPrewarm), 1e-6f);

    // An explicit prewarm after a reset without one gets there too.
    model->Reset (48000.0, 64);
    model->prewarm();
    EXPECT_LE (namtest::maxAbsDifference (namtest::runInBlocks (*model, signal, 64), afterPrewarm), 1e-6f);
}

TEST_F (NamProcessing, WithoutPrewarmTheHistoryStartsSilent)
{
    auto model = nam::get_dsp (modelFile);
    model->SetPrewarmOnReset (false);
    model->Reset (48000.0, 64);
    // The evaluator takes everything before the first sample as zero, in each layer, which matches
    // a model reset without prewarm. It works in double precision, hence the wider tolerance.
    const auto expected =
        namtest::evaluateDirectly (processingModel(), namtest::randomWeights (processingModel(), 3), signal);
    EXPECT_LE (namtest::maxAbsDifference (namtest::runInBlocks (*model, signal, 64), expected), 1e-5f);
}

TEST_F (NamProcessing, ReportsTheMaximumBufferSize)
{
    auto model = nam::get_dsp (modelFile);
    EXPECT_EQ (model->GetMaxBufferSize(), 0);
    model->Reset (48000.0, 333);
    EXPECT_EQ (model->GetMaxBufferSize(), 333);
    // Both ends are refused: zero, and one above the largest size.
    EXPECT_THROW (model->Reset (48000.0, 0), std::invalid_argument);
    EXPECT_THROW (model->Reset (48000.0, nam::DSP::largestMaxBufferSize + 1), std::invalid_argument);
}

TEST_F (NamProcessing, PrewarmBeforeAnyResetUsesTheDefaultBlock)
{
    auto model = nam::get_dsp (modelFile);
    model->prewarm();
    EXPECT_EQ (model->GetMaxBufferSize(), nam::DSP::defaultMaxBufferSize);
    EXPECT_LE (namtest::maxAbsDifference (namtest::runInBlocks (*model, signal, 64),
                                          namtest::runInBlocks (*makeModel (64), signal, 64)),
               1e-6f);
}

TEST_F (NamProcessing, IsSilentBeforeTheFirstReset)
{
    auto model = nam::get_dsp (modelFile);
    std::vector<float> input (100, 0.5f);
    // Filled with ones, so the test fails if process leaves the buffer untouched.
    std::vector<float> output (100, 1.0f);
    model->process (input.data(), output.data(), 100);
    EXPECT_EQ (output, std::vector<float> (100, 0.0f));
}

TEST_F (NamProcessing, ProcessDoesNotAllocate)
{
    const auto model = makeModel (512);
    auto samples = signal;
    std::vector<float> output (samples.size());

    // Counting starts after the model and buffers exist, so their allocations stay out of it.
    const AllocationCounter counter;
    for (const int n : { 1, 7, 64, 333, 512 })
    {
        model->process (samples.data(), output.data(), n);
        model->process (samples.data(), samples.data(), n);
    }
    // The signal is longer than the 512 of the reset, which brings the splitting of long calls
    // under the same check.
    model->process (samples.data(), output.data(), static_cast<int> (samples.size()));
    EXPECT_EQ (counter.count(), 0u);
}

TEST (NamSlimmableModel, IsFoundThroughDynamicCast)
{
    class SizedModel : public nam::DSP, public nam::SlimmableModel
    {
    public:
        void SetSlimmableSize (double newSize) override { size = newSize; }
        double size = 1.0;

    protected:
        void resetBuffers (int) override {}
        void processFrames (const float* input, float* output, int numFrames) noexcept override
        {
            std::copy_n (input, numFrames, output);
        }
    };

    std::unique_ptr<nam::DSP> sized = std::make_unique<SizedModel>();
    // A cast sideways between two base classes, which the compiler cannot resolve from DSP alone;
    // it needs the run-time type.
    auto* slimmable = dynamic_cast<nam::SlimmableModel*> (sized.get());
    ASSERT_NE (slimmable, nullptr);
    slimmable->SetSlimmableSize (0.0);
    EXPECT_EQ (static_cast<SizedModel&> (*sized).size, 0.0);

    namtest::registerArchitectures();
    const auto wavenet =
        nam::get_dsp (namtest::makeModelFile (processingModel(), namtest::randomWeights (processingModel(), 3)));
    // A plain WaveNet lacks the interface, so callers can use the cast as the test for it.
    EXPECT_EQ (dynamic_cast<nam::SlimmableModel*> (wavenet.get()), nullptr);
}
} // namespace
