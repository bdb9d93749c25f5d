#include "dsp/PedalGate.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace morvak::dsp
{
namespace
{

constexpr double rate = 48000.0;
constexpr int blockSize = 480;

// The smoothed gain approaches its target geometrically and settles within a few float steps
// of 1 rather than on it.
constexpr float unity = 1.0f - 1e-5f;

// Runs the gate over a signal given per sample and channel, in pieces, and records the gain
// the stage applies to each sample (by letting it gate a piece of ones).
class PedalGateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gate.prepare (rate, blockSize);
        gate.setThresholdDecibels (-20.0f); // open above 0.1, may close below 0.04
        gate.setActive (true);
    }

    std::vector<float>
    run (int numSamples, const std::function<float (int channel, int index)>& level, int channels = 2)
    {
        std::vector<float> recorded;
        juce::AudioBuffer<float> input (channels, blockSize), ones (1, blockSize);
        for (int start = 0; start < numSamples; start += blockSize)
        {
            const int n = std::min (blockSize, numSamples - start);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < n; ++i)
                    input.setSample (c, i, level (c, elapsed + i));
            ones.clear();
            for (int i = 0; i < n; ++i)
                ones.setSample (0, i, 1.0f);
            gate.computeGains (input, n);
            gate.applyGains (ones, n);
            for (int i = 0; i < n; ++i)
                recorded.push_back (ones.getSample (0, i));
            elapsed += n;
        }
        return recorded;
    }

    std::vector<float> runConstant (int numSamples, float value)
    {
        return run (numSamples, [value] (int, int i) { return (i % 2 == 0) ? value : -value; });
    }

    static int samples (double seconds) { return static_cast<int> (std::lround (seconds * rate)); }

    PedalGate gate;
    int elapsed = 0;
};

TEST_F (PedalGateFixture, ALevelAboveTheOpenThresholdKeepsUnityGain)
{
    runConstant (samples (0.01), 0.5f); // the follower rises from 0 first
    for (const float gain : runConstant (samples (1.0), 0.5f))
        ASSERT_GE (gain, unity);
}

TEST_F (PedalGateFixture, AfterTheLevelDropsItHoldsFiftyMillisecondsThenClosesWith110Milliseconds)
{
    runConstant (samples (0.2), 0.5f);
    const std::vector<float> gains = runConstant (samples (0.5), 0.0f);

    // The 40 ms follower takes 40 ms x ln(0.5 / 0.1) to fall through the open threshold; the
    // hold of 50 ms starts there.
    const int expectedClose = samples (0.040 * std::log (5.0) + 0.050);
    int firstBelowUnity = 0;
    while (gains[static_cast<std::size_t> (firstBelowUnity)] >= unity)
        ++firstBelowUnity;
    EXPECT_NEAR (firstBelowUnity, expectedClose, 2);

    const float afterOneTimeConstant = gains[static_cast<std::size_t> (firstBelowUnity + samples (0.11) - 1)];
    EXPECT_NEAR (afterOneTimeConstant, std::exp (-1.0f), 0.002f);
}

TEST_F (PedalGateFixture, OpensWithAOneAndAHalfMillisecondTimeConstant)
{
    runConstant (samples (2.0), 0.0f); // closed, gain decayed to nothing
    const std::vector<float> gains = runConstant (samples (0.05), 0.5f);
    EXPECT_LT (gains.front(), 1e-6f);

    // The 0.8 ms attack crosses the threshold after 0.8 ms x ln(0.5 / 0.4).
    const int opened = static_cast<int> (std::ceil (0.0008 * std::log (0.5 / 0.4) * rate));
    EXPECT_NEAR (gains[static_cast<std::size_t> (opened - 1 + samples (0.0015))], 1.0f - std::exp (-1.0f), 0.02f);
    EXPECT_GT (gains.back(), 0.999f);
}

TEST_F (PedalGateFixture, BetweenTheThresholdsAnOpenGateStaysOpen)
{
    runConstant (samples (0.2), 0.5f);
    const std::vector<float> between = runConstant (samples (1.0), 0.07f);
    for (const float gain : between)
        ASSERT_GE (gain, unity);

    // Below the close threshold (hold long over) it closes within the follower's fall time.
    const std::vector<float> below = runConstant (samples (0.5), 0.02f);
    EXPECT_LT (below.back(), 0.05f);
}

TEST_F (PedalGateFixture, BetweenTheThresholdsAClosedGateStaysClosed)
{
    runConstant (samples (2.0), 0.0f);
    for (const float gain : runConstant (samples (1.0), 0.07f))
        ASSERT_LT (gain, 1e-6f);
}

TEST_F (PedalGateFixture, AStereoPieceIsKeyedByTheLouderChannel)
{
    runConstant (samples (2.0), 0.0f);
    // A quiet left channel alone would keep the gate shut; the loud right channel opens it,
    // whichever of the two carries it.
    const auto quietLeftLoudRight = [] (int channel, int) { return channel == 0 ? 0.01f : 0.5f; };
    EXPECT_GT (run (samples (0.1), quietLeftLoudRight).back(), 0.999f);

    runConstant (samples (2.0), 0.0f);
    const auto loudLeftQuietRight = [] (int channel, int) { return channel == 0 ? -0.5f : 0.01f; };
    EXPECT_GT (run (samples (0.1), loudLeftQuietRight).back(), 0.999f);

    runConstant (samples (2.0), 0.0f);
    const auto bothQuiet = [] (int channel, int) { return channel == 0 ? 0.01f : -0.02f; };
    EXPECT_LT (run (samples (0.1), bothQuiet).back(), 1e-6f);
}

TEST_F (PedalGateFixture, AMonoPieceIsKeyedByItsOneChannel)
{
    runConstant (samples (2.0), 0.0f);
    EXPECT_GT (run (
                   samples (0.1), [] (int, int) { return 0.5f; }, 1)
                   .back(),
               0.999f);
    EXPECT_LT (run (
                   samples (0.5), [] (int, int) { return 0.01f; }, 1)
                   .back(),
               0.05f);
}

TEST_F (PedalGateFixture, BecomingInactiveWhileClosedGlidesBackToUnityAndReopens)
{
    runConstant (samples (2.0), 0.0f);
    gate.setActive (false);
    const std::vector<float> gains = runConstant (samples (0.02), 0.0f);
    EXPECT_NEAR (gains[static_cast<std::size_t> (samples (0.0015) - 1)], 1.0f - std::exp (-1.0f), 0.002f);
    EXPECT_GT (gains.back(), 0.999f);

    // Reactivated on a quiet signal it starts open and only then closes.
    gate.setActive (true);
    const std::vector<float> reactivated = runConstant (samples (0.5), 0.0f);
    EXPECT_GT (reactivated.front(), 0.999f);
    EXPECT_LT (reactivated.back(), 0.05f);
}

struct ThresholdCase
{
    float gateDecibels;
    float level;
    bool staysOpen;
};

std::ostream& operator<< (std::ostream& stream, const ThresholdCase& c)
{
    return stream << "gate " << c.gateDecibels << " dB, level " << c.level;
}

class PedalGateThreshold : public ::testing::TestWithParam<ThresholdCase>
{
};

TEST_P (PedalGateThreshold, FollowsTheGateParameterInDecibels)
{
    const ThresholdCase c = GetParam();
    PedalGate gate;
    gate.prepare (rate, blockSize);
    gate.setThresholdDecibels (c.gateDecibels);
    gate.setActive (true);

    juce::AudioBuffer<float> input (1, blockSize), ones (1, blockSize);
    input.clear();
    for (int i = 0; i < blockSize; ++i)
        input.setSample (0, i, c.level);
    for (int piece = 0; piece < 200; ++piece) // two seconds
        gate.computeGains (input, blockSize);
    for (int i = 0; i < blockSize; ++i)
        ones.setSample (0, i, 1.0f);
    gate.applyGains (ones, blockSize);

    if (c.staysOpen)
        EXPECT_GE (ones.getSample (0, blockSize - 1), unity);
    else
        EXPECT_LT (ones.getSample (0, blockSize - 1), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P (Levels,
                          PedalGateThreshold,
                          ::testing::Values (ThresholdCase { -100.0f, 2e-5f, true },
                                             ThresholdCase { -100.0f, 3e-6f, false },
                                             ThresholdCase { -140.0f, 3e-6f, false },
                                             ThresholdCase { 0.0f, 1.2f, true },
                                             ThresholdCase { 0.0f, 0.3f, false },
                                             ThresholdCase { 12.0f, 1.2f, true },
                                             ThresholdCase { 12.0f, 0.3f, false }));

TEST (PedalGate, AppliesNothingBeyondItsPreparedSizeAndNeverAllocatesWhileRunning)
{
    PedalGate gate;
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    buffer.setSample (0, 0, 0.5f);
    gate.applyGains (buffer, 64); // unprepared: no gains at all
    EXPECT_EQ (buffer.getSample (0, 0), 0.5f);

    gate.prepare (rate, 32);
    gate.setThresholdDecibels (-60.0f);
    gate.setActive (true);
    AllocationCounter counter;
    gate.computeGains (buffer, 32);
    gate.applyGains (buffer, 64); // longer than prepared: untouched
    gate.applyGains (buffer, 32);
    EXPECT_EQ (counter.count(), 0u);
    EXPECT_EQ (buffer.getSample (0, 0), 0.5f);
}

} // namespace
} // namespace morvak::dsp
