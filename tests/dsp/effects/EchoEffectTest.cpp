/*
 * Checks an echo by sending impulses, noise and silence through it and looking at when, where and
 * how strongly the repeats come back. startEcho puts the effect into a known state, with its
 * glides finished, and has to run after prepare and before the signal under test. firstEchoSample
 * then gives the arrival time to the sample, while windowEnergy compares the two channels. Other
 * tests read the delay lines directly, to see what a mono buffer, a dying tail or a faded-out
 * effect leaves in them.
 */
#include "dsp/effects/EchoEffect.h"

#include "dsp/effects/EffectTestSignals.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using morvak::dsp::EchoEffect;
using morvak::dsp::echoNoteDivisionBeats;
using morvak::dsp::echoSyncDivisionIndex;

namespace
{
constexpr double sampleRate = 48000.0;

// An echo with its smoothed values already at their targets: full mix, the given delay and
// feedback, faded in, in stereo (full ping-pong) or not. Silence leaves every state but the
// smoothed values as reset left it, so the glides run through silence first.
void startEcho (EchoEffect& echo, double delaySamples, float feedback, bool stereo = false)
{
    echo.setDelaySamples (delaySamples);
    // The callers give the loop gain itself, while setFeedback takes a control value whose top
    // stands for 0.99. A feedback of 0.99 therefore passes 1.0.
    echo.setFeedback (feedback / 0.99f);
    echo.setMix (1.0f);
    echo.setEnabled (true);
    echo.reset();
    echo.setPingPong (true);
    echo.setStereo (stereo);

    juce::AudioBuffer<float> silence (2, 4096);
    // Eight blocks of 4096 samples give the glides about 0.68 s. The buffer is cleared each time
    // because process writes its output into it.
    for (int i = 0; i < 8; ++i)
    {
        silence.clear();
        echo.process (silence);
    }
    // A failed ASSERT in a helper leaves only the helper, so the calling test still runs on and
    // reports its own failures as well.
    ASSERT_EQ (echo.getFade(), 1.0f);
    // Ping-pong is switched on in both cases, but its target stays 0 until stereo is on too.
    ASSERT_EQ (echo.getTargets().pingPong, stereo ? 1.0f : 0.0f);
}

// Sends a unit impulse into a mono echo and returns the index of the first output sample after
// it that carries any echo (-1 when none arrives within maxSamples).
long long firstEchoSample (EchoEffect& echo, long long maxSamples)
{
    juce::AudioBuffer<float> block (1, 4096);
    for (long long start = 0; start < maxSamples; start += block.getNumSamples())
    {
        block.clear();
        if (start == 0)
            block.setSample (0, 0, 1.0f);

        echo.process (block);

        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const long long index = start + i;
            const float dry = index == 0 ? 1.0f : 0.0f;
            // After index 0 the dry signal is silent, so the first sample that is not exactly zero
            // is the echo. Index 0 is left out because it holds the impulse itself.
            if (index > 0 && block.getSample (0, i) != dry)
                return index;
        }
    }
    return -1;
}

double windowEnergy (const std::vector<float>& samples, long long centre)
{
    double energy = 0.0;
    // The window opens 16 samples early and runs on for 512, to catch an echo that is spread out
    // in time. It is clipped to the signal at both ends, and the signed index keeps centre - 16
    // from wrapping near the start.
    for (long long i = std::max (0LL, centre - 16);
         i < std::min<long long> (static_cast<long long> (samples.size()), centre + 512);
         ++i)
        energy += static_cast<double> (samples[static_cast<size_t> (i)]) * samples[static_cast<size_t> (i)];
    return energy;
}

bool hasSubnormal (const float* samples, size_t count)
{
    // Zero has a class of its own, so a line full of zeros does not count as subnormal.
    return std::any_of (samples, samples + count, [] (float v) { return std::fpclassify (v) == FP_SUBNORMAL; });
}
} // namespace

TEST (EchoSyncDivision, TimeValueSelectsDivisionWithHalvesRoundedUp)
{
    struct Case
    {
        float time;
        int index;
    };
    // The time is scaled by 20 and rounded: 0.02 gives 0.4 and index 0, 0.025 gives 0.5 and index
    // 1, 0.974 gives 19.48 and index 19. Times outside 0 to 1 end at the first or last index.
    const Case cases[] { { -1.0f, 0 },   { 0.0f, 0 },    { 0.02f, 0 }, { 0.025f, 1 }, { 0.5f, 10 },
                         { 0.974f, 19 }, { 0.975f, 20 }, { 1.0f, 20 }, { 3.0f, 20 } };

    for (const auto& c : cases)
        EXPECT_EQ (echoSyncDivisionIndex (c.time), c.index) << "time " << c.time;
}

TEST (EchoSyncDivision, DivisionsOutsideTheTableAreClamped)
{
    // The valid indices are 0 to 20, so 21 is the first one past the end and must give the last
    // entry.
    EXPECT_DOUBLE_EQ (echoNoteDivisionBeats (-3), 1.0 / 24.0);
    EXPECT_DOUBLE_EQ (echoNoteDivisionBeats (21), 6.0);
}

class EchoDelayTest : public ::testing::Test
{
protected:
    void SetUp() override { echo.prepare (sampleRate, 512); }

    EchoEffect echo;
};

TEST_F (EchoDelayTest, ImpulseArrivesAfterFreeDelayTimes)
{
    // "fx1Time" 0, 0.25, 0.5, 0.75 and 1 without sync: 0.04 s + 1.16 s x time.
    for (const long long delay : { 1920LL, 15840LL, 29760LL, 43680LL, 57600LL })
    {
        // The same echo serves every delay, so reset has to clear the line: an impulse left from a
        // shorter delay could come out early and be taken for the new echo.
        startEcho (echo, static_cast<double> (delay), 0.0f);
        EXPECT_EQ (firstEchoSample (echo, delay + 8192), delay);
    }
}

TEST_F (EchoDelayTest, ImpulseArrivesAfterEverySyncedDivisionAt120Bpm)
{
    // One beat at 120 bpm and 48 kHz is 24000 samples.
    const long long expected[] { 1000,  1500,  2000,  2250,  3000,  4000,  4500,  6000,  8000,  9000,  12000,
                                 16000, 18000, 24000, 32000, 36000, 48000, 64000, 72000, 96000, 144000 };

    for (int division = 0; division < 21; ++division)
    {
        const int index = echoSyncDivisionIndex (static_cast<float> (division) / 20.0f);
        ASSERT_EQ (index, division);

        // Beats times seconds per beat times the sample rate: 1/24 beat is 1/24 * 0.5 * 48000 =
        // 1000 samples. Such fractions are not exact in binary, yet the echo must arrive on the
        // whole sample.
        const double delay = echoNoteDivisionBeats (index) * 60.0 / 120.0 * sampleRate;
        ASSERT_NEAR (delay, static_cast<double> (expected[division]), 1.0e-6) << "division " << division;

        startEcho (echo, delay, 0.0f);
        EXPECT_EQ (firstEchoSample (echo, expected[division] + 8192), expected[division]) << "division " << division;
    }
}

TEST_F (EchoDelayTest, DelayIsClampedToTheLine)
{
    // The line reaches four samples beyond 6 s at 48 kHz, which is 288000.
    ASSERT_EQ (echo.getLongestDelaySamples(), 288004);

    // A 6-beat delay at 20 bpm (18 s) is longer than the line: it gives the longest delay, 6 s.
    startEcho (echo, 18.0 * sampleRate, 0.0f);
    EXPECT_EQ (firstEchoSample (echo, 300000), 288004);

    startEcho (echo, 0.25, 0.0f);
    // A delay of 0.25 samples is raised to the shortest one, 2 samples.
    EXPECT_EQ (firstEchoSample (echo, 4096), 2);
}

TEST_F (EchoDelayTest, PingPongAlternatesLeftRightLeft)
{
    constexpr long long delay = 4800;
    startEcho (echo, static_cast<double> (delay), 0.5f, true);

    // The buffer ends just before the fourth repeat. It is passed in one call, far longer than the
    // 512 samples given to prepare, so process must accept that.
    const int total = static_cast<int> (4 * delay);
    juce::AudioBuffer<float> buffer (2, total);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    echo.process (buffer);

    std::vector<float> left (buffer.getReadPointer (0), buffer.getReadPointer (0) + total);
    std::vector<float> right (buffer.getReadPointer (1), buffer.getReadPointer (1) + total);

    // The dry impulse at sample 0 lies outside all the windows, and with 4800 samples between
    // repeats no two windows overlap.
    const double firstLeft = windowEnergy (left, delay);
    const double secondRight = windowEnergy (right, 2 * delay);
    const double thirdLeft = windowEnergy (left, 3 * delay);

    EXPECT_GT (firstLeft, 1.0e-3);
    EXPECT_GT (secondRight, 1.0e-3);
    // The third repeat has been round the loop twice more at a gain of 0.5, which leaves at most
    // about a sixteenth of the energy, so its limit is lower.
    EXPECT_GT (thirdLeft, 1.0e-4);
    // The silent side is judged against the sounding one: a millionth of the energy is 60 dB down.
    EXPECT_LT (windowEnergy (right, delay), 1.0e-6 * firstLeft);
    EXPECT_LT (windowEnergy (left, 2 * delay), 1.0e-6 * secondRight);
    EXPECT_LT (windowEnergy (right, 3 * delay), 1.0e-6 * thirdLeft);
}

TEST_F (EchoDelayTest, MonoBufferLeavesTheSecondLineUnused)
{
    startEcho (echo, 480.0, 0.8f, true);

    std::mt19937 random (3);
    juce::AudioBuffer<float> block (1, 512);
    for (int b = 0; b < 20; ++b)
    {
        effect_test::fillNoise (block, random, 0.5f);
        echo.process (block);
    }

    const auto& first = echo.getLine (0);
    const auto& second = echo.getLine (1);
    EXPECT_TRUE (std::all_of (second.begin(), second.end(), [] (float v) { return v == 0.0f; }));
    // Signal in the first line shows that the noise really was recorded, without which the zeros
    // in the second would prove nothing.
    EXPECT_FALSE (std::all_of (first.begin(), first.end(), [] (float v) { return v == 0.0f; }));
}

TEST_F (EchoDelayTest, FullFeedbackStaysBoundedAndItsTailDecaysWithoutSubnormals)
{
    startEcho (echo, 48.0, 0.99f);
    echo.setTone (1.0f);

    // A loud input circulating at 0.99 feedback: the saturator holds the loop down where a
    // linear loop would build up to a hundred times the input.
    std::mt19937 random (11);
    juce::AudioBuffer<float> block (1, 480);
    float loudest = 0.0f;
    for (int b = 0; b < 100; ++b)
    {
        effect_test::fillNoise (block, random, 4.0f);
        echo.process (block);
        loudest = std::max (loudest, block.getMagnitude (0, 0, block.getNumSamples()));
    }
    EXPECT_TRUE (std::isfinite (loudest));
    // The input peaks at 4, so the limit allows four times that, against some 400 for a linear
    // loop.
    EXPECT_LT (loudest, 16.0f);

    // Then silence: the tail dies away to nothing without passing through subnormal values.
    float lastLevel = 0.0f;
    bool subnormalSeen = false;
    // These blocks make 480000 samples, or 10000 trips round a 48-sample loop. Decay at 0.99 alone
    // would leave a factor of about 2e-44, inside the subnormal range, so the loop has to cut tiny
    // values to zero on the way.
    for (int b = 0; b < 1000; ++b)
    {
        block.clear();
        echo.process (block);
        subnormalSeen =
            subnormalSeen || hasSubnormal (block.getReadPointer (0), static_cast<size_t> (block.getNumSamples()));
        lastLevel = block.getMagnitude (0, 0, block.getNumSamples());
    }

    EXPECT_FALSE (subnormalSeen);
    // The output is only a mix of what the line holds, so the stored samples are checked as well.
    EXPECT_FALSE (hasSubnormal (echo.getLine (0).data(), echo.getLine (0).size()));
    EXPECT_EQ (lastLevel, 0.0f);
}

TEST_F (EchoDelayTest, FadedOutEchoLeavesTheBufferAndItsTailUntouched)
{
    constexpr int delay = 9600;
    startEcho (echo, static_cast<double> (delay), 0.6f);

    juce::AudioBuffer<float> block (1, 1000);
    block.clear();
    block.setSample (0, 0, 1.0f);
    echo.process (block);

    echo.setEnabled (false);
    // Together with the impulse block this makes 7000 samples, fewer than the delay of 9600, so
    // the echo is still waiting in the line when the fade reaches 0.
    for (int b = 0; b < 6; ++b)
    {
        block.clear();
        echo.process (block);
    }
    ASSERT_EQ (echo.getFade(), 0.0f);

    // This has to be a copy: a reference would follow the line and always compare equal.
    const auto frozenLine = echo.getLine (0);
    std::mt19937 random (5);
    effect_test::fillNoise (block, random, 0.5f);
    juce::AudioBuffer<float> input (block);
    echo.process (block);

    for (int i = 0; i < block.getNumSamples(); ++i)
        ASSERT_EQ (block.getSample (0, i), input.getSample (0, i));
    EXPECT_EQ (echo.getLine (0), frozenLine);

    // Switched on again, the frozen tail resumes.
    echo.setEnabled (true);
    float echoed = 0.0f;
    // Ten blocks of 1000 samples are longer than the whole delay, so the echo falls within them
    // wherever the line stopped. The input is silent, so any sound comes from the stored tail.
    for (int b = 0; b < delay / block.getNumSamples() + 1; ++b)
    {
        block.clear();
        echo.process (block);
        echoed = std::max (echoed, block.getMagnitude (0, 0, block.getNumSamples()));
    }
    EXPECT_GT (echoed, 0.1f);
}

TEST (EchoEffect, EnabledBeforePrepareLeavesTheBufferUnchanged)
{
    EchoEffect echo;
    echo.setEnabled (true);
    echo.setMix (1.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    std::mt19937 random (1);
    effect_test::fillNoise (buffer, random, 0.5f);
    juce::AudioBuffer<float> input (buffer);
    // Without prepare there is neither a sample rate nor a sized line, so process must pass the
    // signal through even though the echo is enabled at full mix.
    echo.process (buffer);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (c, i), input.getSample (c, i));
}

TEST (EchoEffect, ProcessDoesNotAllocate)
{
    EchoEffect echo;
    echo.prepare (sampleRate, 128);
    startEcho (echo, 3000.0, 0.7f, true);

    juce::AudioBuffer<float> block (2, 128);
    std::mt19937 random (2);
    effect_test::fillNoise (block, random, 0.5f);

    AllocationCounter allocations;
    // The 50 blocks make 6400 samples, more than twice the delay, so repeats are read and fed back
    // while counting. Moving the tone each time includes the cost of a changed setting.
    for (int b = 0; b < 50; ++b)
    {
        echo.setTone (static_cast<float> (b) / 50.0f);
        echo.process (block);
    }
    EXPECT_EQ (allocations.count(), 0u);
}
