/*
 * Checks a pitch-shifting stage sample by sample against a bare engine fed with the same input and
 * shift. The fixture prepares both, derives two sine channels from a running sample position, and
 * has runBlock return the dry, processed and engine signals of one block. expectFade then compares
 * the stage's output with the mix that a gain formula predicts from a sample counter. This
 * comparison holds while both engines have seen the same frames since their last reset. The tests
 * outside the fixture cover a mono buffer, invalid sample rates and a moved-from stage.
 */
#include "dsp/pitch/PitchShifter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace morvak::dsp
{
namespace
{

constexpr double twoPi = 6.283185307179586;
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
// This count and the next are worked out for 48 kHz: 0.04 x 48000 + 4 = 1924 and 0.02 x 48000 =
// 960. A change of rate has to change both.
constexpr int startDelaySamples = 1924; // round(0.04 fs) + 4
constexpr int fadeSamples = 960;        // 20 ms

// Drives a stereo transposition stage block by block, next to a bare engine that receives the
// same input and the same shift requests, so that every output sample can be checked against
// dry + (wet - dry) x fade gain.
class PitchShifterFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shifter.prepare (rate, blockSize, 2);
        reference.prepare (rate, 2);
    }

    // One block of all signals: dry holds the untouched input, left and right what the stage made
    // of it in place, and wet the engine's output. The wet vectors stay empty when the block ran
    // without the reference.
    struct Block
    {
        std::vector<float> dryLeft, dryRight, left, right, wetLeft, wetRight;
    };

    // The sample depends on the absolute index alone, so consecutive blocks join without a jump.
    // The channels differ in frequency and level, so swapped or merged channels would show up as a
    // mismatch.
    float inputAt (int channel, long long index) const
    {
        const double t = static_cast<double> (index) / rate;
        return channel == 0 ? static_cast<float> (0.4 * std::sin (twoPi * 196.0 * t))
                            : static_cast<float> (0.3 * std::sin (twoPi * 293.7 * t));
    }

    // withReference: also run the bare engine, which the stage resets when it switches on.
    Block runBlock (bool withReference = true)
    {
        Block block;
        for (int i = 0; i < blockSize; ++i)
        {
            block.dryLeft.push_back (inputAt (0, position + i));
            block.dryRight.push_back (inputAt (1, position + i));
        }
        block.left = block.dryLeft;
        block.right = block.dryRight;
        float* channels[2] = { block.left.data(), block.right.data() };
        shifter.process (channels, 2, blockSize);

        if (withReference)
        {
            // The shift is requested again before each block, so a setSemitones call on the stage
            // between two blocks reaches the reference at the same block boundary.
            reference.requestSemitones (shifter.getSemitones());
            for (int i = 0; i < blockSize; ++i)
            {
                // processFrame writes its result back through its arguments, so it gets copies and
                // the dry samples survive for the comparison.
                float l = block.dryLeft[static_cast<std::size_t> (i)], r = block.dryRight[static_cast<std::size_t> (i)];
                reference.processFrame (l, r);
                block.wetLeft.push_back (l);
                block.wetRight.push_back (r);
            }
        }
        // The position advances with or without the reference, which keeps the input continuous
        // across both kinds of block.
        position += blockSize;
        return block;
    }

    // Runs blocks and checks each sample against the gain that gainAt gives for the stage's
    // sample counter (counted from the switch-on).
    template <typename GainAt>
    void expectFade (int blocks, GainAt gainAt)
    {
        for (int b = 0; b < blocks; ++b)
        {
            const Block block = runBlock();
            for (int i = 0; i < blockSize; ++i)
            {
                const auto k = static_cast<std::size_t> (i);
                // The counter runs on across calls. A test sets it to 0 when its next gain formula
                // counts from a new event.
                const double gain = gainAt (counter++);
                const double expectedLeft = block.dryLeft[k] + (block.wetLeft[k] - block.dryLeft[k]) * gain;
                const double expectedRight = block.dryRight[k] + (block.wetRight[k] - block.dryRight[k]) * gain;
                // At zero gain the stage has to hand the input through bit for bit. Elsewhere the
                // expectation is mixed in double precision, so it can differ from the float output
                // by rounding.
                if (gain == 0.0)
                {
                    ASSERT_EQ (block.left[k], block.dryLeft[k]) << "sample " << counter - 1;
                    ASSERT_EQ (block.right[k], block.dryRight[k]) << "sample " << counter - 1;
                }
                else
                {
                    ASSERT_NEAR (block.left[k], expectedLeft, 1e-5) << "sample " << counter - 1;
                    ASSERT_NEAR (block.right[k], expectedRight, 1e-5) << "sample " << counter - 1;
                }
            }
        }
    }

    PitchShifter shifter;
    PitchShifterEngine reference;
    long long position = 0;
    int counter = 0;
};

// 40 blocks are 10240 samples, well beyond the 1924 + 960 = 2884 that a start delay and fade would
// take, so a stage that started by mistake would be noticed.
TEST_F (PitchShifterFixture, SwitchedOffFromTheStartNeverTouchesTheBuffer)
{
    shifter.setSemitones (7);
    for (int b = 0; b < 40; ++b)
    {
        const Block block = runBlock (false);
        ASSERT_EQ (block.left, block.dryLeft);
        ASSERT_EQ (block.right, block.dryRight);
    }
    EXPECT_FALSE (shifter.isActive());
}

// With this formula sample 1922 still has gain 0, sample 1923 has 1/960 and sample 2882 is the
// first at 1. The 20 blocks cover 5120 samples, so the last 2238 check the fully wet signal.
TEST_F (PitchShifterFixture, SwitchingOnWaitsForTheEngineThenFadesInOverTwentyMilliseconds)
{
    shifter.setSemitones (7);
    shifter.setEnabled (true);
    reference.reset();
    // The stage counts its start delay down before it sets the fade target, so the first
    // start-delay-minus-one samples are dry and the ramp ends fadeSamples later.
    expectFade (20,
                [] (int n)
                { return std::clamp (static_cast<double> (n - (startDelaySamples - 2)) / fadeSamples, 0.0, 1.0); });
    EXPECT_TRUE (shifter.isActive());
}

TEST_F (PitchShifterFixture, SwitchingOffFadesOutThenPassesTheBufferUnchanged)
{
    shifter.setSemitones (7);
    shifter.setEnabled (true);
    expectFade (20,
                [] (int n)
                { return std::clamp (static_cast<double> (n - (startDelaySamples - 2)) / fadeSamples, 0.0, 1.0); });

    // Fully wet now; switching off must fade out even though the stage took its wet shortcut.
    shifter.setEnabled (false);
    counter = 0;
    // The first sample after switching off already has gain 959/960, and sample 959 is the first
    // at 0. Four blocks make 1024 samples, so the last 65 must equal the input exactly before
    // isActive is checked.
    expectFade (4, [] (int n) { return std::max (0.0, 1.0 - static_cast<double> (n + 1) / fadeSamples); });
    EXPECT_FALSE (shifter.isActive());

    for (int b = 0; b < 10; ++b)
    {
        const Block block = runBlock (false);
        ASSERT_EQ (block.left, block.dryLeft);
        ASSERT_EQ (block.right, block.dryRight);
    }
}

TEST_F (PitchShifterFixture, ZeroSemitonesIsDryAtOnceAndLeavingItFadesIn)
{
    shifter.setSemitones (5);
    shifter.setEnabled (true);
    expectFade (20,
                [] (int n)
                { return std::clamp (static_cast<double> (n - (startDelaySamples - 2)) / fadeSamples, 0.0, 1.0); });

    shifter.setSemitones (0);
    // The gain is 0 from the very first sample, with no fade out. runBlock still feeds the
    // reference at 0 semitones, which keeps both engines in step for the fade that follows.
    expectFade (4, [] (int) { return 0.0; });
    EXPECT_TRUE (shifter.isActive()); // the engine keeps running at 0

    shifter.setSemitones (5);
    counter = 0;
    // There is no second start delay: the ramp begins at 1/960 with the first sample and reaches 1
    // at sample 959.
    expectFade (8, [] (int n) { return std::min (1.0, static_cast<double> (n + 1) / fadeSamples); });
}

TEST (PitchShifter, MonoBufferOnATwoChannelEngineReadsTheSecondChannelAsSilence)
{
    PitchShifter shifter;
    shifter.setSemitones (-5);
    shifter.setEnabled (true);
    shifter.prepare (rate, blockSize, 2); // prepared while enabled: fully wet from the start

    PitchShifterEngine reference;
    reference.prepare (rate, 2);
    reference.requestSemitones (-5);

    // A fixed seed gives the same noise on every run of a given build.
    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (int b = 0; b < 20; ++b)
    {
        std::vector<float> samples (blockSize);
        for (auto& s : samples)
            s = noise (random);
        std::vector<float> expected = samples;
        for (auto& s : expected)
        {
            // The second channel is set to zero anew for each frame, because processFrame
            // overwrites it with its output.
            float silent = 0.0f;
            reference.processFrame (s, silent);
        }
        shifter.processSingleChannel (samples.data(), blockSize);
        // The match is exact, without a tolerance, so a fully wet stage must deliver the engine's
        // samples without any rounding from a mix.
        ASSERT_EQ (samples, expected);
    }
}

// The shift and the switch are both on, so the invalid rate alone accounts for the unchanged
// buffer.
TEST (PitchShifter, WithoutAValidPreparationTheBufferPassesUnchanged)
{
    for (const double badRate : { 0.0, -1.0, std::nan ("") })
    {
        PitchShifter shifter;
        shifter.setSemitones (12);
        shifter.setEnabled (true);
        shifter.prepare (badRate, blockSize, 2);
        EXPECT_EQ (shifter.getLatencySamples(), 0);

        std::vector<float> left (blockSize, 0.25f), right (blockSize, -0.25f);
        float* channels[2] = { left.data(), right.data() };
        shifter.process (channels, 2, blockSize);
        EXPECT_EQ (left, std::vector<float> (blockSize, 0.25f)) << badRate;
        EXPECT_EQ (right, std::vector<float> (blockSize, -0.25f)) << badRate;
        EXPECT_FALSE (shifter.isActive());
    }
}

TEST (PitchShifter, AMovedFromStageDoesNothingUntilPreparedAgain)
{
    PitchShifter first;
    first.setEnabled (true);
    first.setSemitones (3);
    first.prepare (rate, blockSize, 2);
    // The move takes the prepared state along: the new stage reports the latency, while the old
    // one must leave its buffer alone until its own prepare call.
    PitchShifter second = std::move (first);
    EXPECT_EQ (second.getLatencySamples(), 4);

    std::vector<float> samples (blockSize, 0.5f);
    first.processSingleChannel (samples.data(), blockSize); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ (samples, std::vector<float> (blockSize, 0.5f));

    first.prepare (rate, blockSize, 1);
    EXPECT_EQ (first.getLatencySamples(), 4);
}

} // namespace
} // namespace morvak::dsp
