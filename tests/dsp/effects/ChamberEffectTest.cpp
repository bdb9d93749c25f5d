#include "dsp/effects/ChamberEffect.h"

#include "dsp/effects/EffectTestSignals.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using morvak::dsp::ChamberEffect;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Runs the stereo signal made by source (sample index -> input) through the chamber in blocks
// and returns the output of both channels.
template <typename Source>
std::vector<std::array<float, 2>> run (ChamberEffect& chamber, int total, Source source)
{
    std::vector<std::array<float, 2>> output (static_cast<size_t> (total));
    juce::AudioBuffer<float> block (2, blockSize);
    for (int start = 0; start < total; start += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
            for (int c = 0; c < 2; ++c)
                block.setSample (c, i, source (start + i));
        chamber.process (block);
        for (int i = 0; i < blockSize && start + i < total; ++i)
            output[static_cast<size_t> (start + i)] = { block.getSample (0, i), block.getSample (1, i) };
    }
    return output;
}

// A prepared chamber of the given type and decay, faded in at full blend and width. The blend
// and the fade glide there through silence, which leaves the network silent.
void startChamber (ChamberEffect& chamber, int type, float decaySeconds, bool shimmer)
{
    chamber.prepare (sampleRate, blockSize);
    chamber.setShimmer (shimmer);
    chamber.chooseType (type);
    chamber.setDecaySeconds (decaySeconds);
    chamber.reset();
    chamber.setEnabled (true);
    chamber.setBlend (1.0f);
    chamber.setStereo (true);
    run (chamber, 16384, [] (int) { return 0.0f; });
    ASSERT_EQ (chamber.getFade(), 1.0f);
}

// Reverberation time from the energy decay curve (backward-integrated energy of the impulse
// response): a line fitted between -5 dB and -35 dB, extrapolated to -60 dB.
double reverberationTime (const std::vector<std::array<float, 2>>& response)
{
    std::vector<double> edc (response.size());
    double remaining = 0.0;
    for (size_t i = response.size(); i-- > 0;)
    {
        remaining += static_cast<double> (response[i][0]) * response[i][0]
                     + static_cast<double> (response[i][1]) * response[i][1];
        edc[i] = remaining;
    }

    double sumT = 0.0, sumD = 0.0, sumTT = 0.0, sumTD = 0.0;
    int count = 0;
    for (size_t i = 0; i < edc.size(); ++i)
    {
        const double db = 10.0 * std::log10 (edc[i] / edc[0]);
        if (db > -5.0 || db < -35.0)
            continue;
        const double t = static_cast<double> (i) / sampleRate;
        sumT += t;
        sumD += db;
        sumTT += t * t;
        sumTD += t * db;
        ++count;
    }
    const double slope = (count * sumTD - sumT * sumD) / (count * sumTT - sumT * sumT);
    return -60.0 / slope;
}

std::vector<float> channel (const std::vector<std::array<float, 2>>& samples, int c, size_t from)
{
    std::vector<float> out;
    for (size_t i = from; i < samples.size(); ++i)
        out.push_back (samples[i][static_cast<size_t> (c)]);
    return out;
}

struct DecayCase
{
    int type;
    float decaySeconds;
};

class ChamberDecayTest : public ::testing::TestWithParam<DecayCase>
{
};
} // namespace

TEST_P (ChamberDecayTest, ReverberationTimeFollowsTheDecay)
{
    const auto [type, decaySeconds] = GetParam();
    ChamberEffect chamber;
    startChamber (chamber, type, decaySeconds, false);

    const int total = static_cast<int> ((1.4 * decaySeconds + 0.2) * sampleRate);
    const auto response = run (chamber, total, [] (int i) { return i == 0 ? 1.0f : 0.0f; });

    const double rt60 = reverberationTime (response);
    EXPECT_NEAR (rt60, decaySeconds, 0.2 * decaySeconds) << "type " << type;
}

// The decays that the "Chamber Decay" knob's middle position gives each type.
INSTANTIATE_TEST_SUITE_P (
    Types,
    ChamberDecayTest,
    ::testing::Values (DecayCase { 0, 0.716f }, DecayCase { 1, 1.36f }, DecayCase { 2, 1.6f }, DecayCase { 3, 0.96f }));

TEST (ChamberEffect, TypesSetTheirDelaysAndTheShimmerLoopItsDelay)
{
    ChamberEffect chamber;
    chamber.prepare (44100.0, blockSize);
    chamber.chooseType (2);
    EXPECT_EQ (chamber.getLineDelay (0), 1397);

    chamber.prepare (sampleRate, blockSize);
    EXPECT_EQ (chamber.getSettings().type, 1);
    chamber.chooseType (0);
    EXPECT_EQ (chamber.getLineDelay (0), static_cast<int> (48000.0 * 0.0317 * 0.45));

    // 0.2 s plus one sub-block, less the shifter's latency and its reset head start.
    EXPECT_EQ (chamber.getShimmerSamplesWaiting(), 10388);
}

// The decay knob's time depends on the knob and the type in use only, not on what was set
// before: a type change, a time set in seconds, or the same knob again.
TEST (ChamberEffect, DecayKnobTimeDependsOnlyOnKnobAndType)
{
    const auto freshTime = [] (int type, float knob)
    {
        ChamberEffect chamber;
        chamber.prepare (sampleRate, blockSize);
        chamber.chooseType (type);
        chamber.setDecay (knob);
        return chamber.getSettings().decaySeconds;
    };

    ChamberEffect chamber;
    chamber.prepare (sampleRate, blockSize);

    struct Step
    {
        int type;
        float seconds; // set in seconds before the knob; 0 for none
        float knob;
    };
    const Step steps[] = {
        { 1, 0.0f, 0.5f }, { 1, 0.0f, 0.5f }, { 2, 0.0f, 0.5f }, { 0, 0.0f, 0.5f },
        { 0, 7.0f, 0.5f }, { 0, 0.0f, 0.9f }, { 3, 0.0f, 0.9f }, { 3, 0.3f, 0.9f },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (testing::Message() << "type " << step.type << " knob " << step.knob);
        chamber.chooseType (step.type);
        if (step.seconds > 0.0f)
        {
            chamber.setDecaySeconds (step.seconds);
            ASSERT_EQ (chamber.getSettings().decaySeconds, step.seconds);
        }
        chamber.setDecay (step.knob);
        EXPECT_EQ (chamber.getSettings().decaySeconds, freshTime (step.type, step.knob));
    }

    EXPECT_NE (freshTime (0, 0.5f), freshTime (2, 0.5f));
}

TEST (ChamberEffect, ShimmerAddsAnOctaveAbove)
{
    constexpr double tone = 330.0;
    const int total = static_cast<int> (1.5 * sampleRate);
    const auto sine = [] (int i)
    { return static_cast<float> (0.3 * std::sin (2.0 * effect_test::pi * tone * i / sampleRate)); };

    double octave[2] {};
    for (const bool shimmer : { false, true })
    {
        ChamberEffect chamber;
        startChamber (chamber, 2, 1.6f, shimmer);
        const auto output = run (chamber, total, sine);
        const auto left = channel (output, 0, static_cast<size_t> (sampleRate));
        octave[shimmer ? 1 : 0] =
            effect_test::toneAmplitude (left.data(), static_cast<int> (left.size()), 2.0 * tone, sampleRate);
    }

    EXPECT_GT (octave[1], 1.0e-3);
    EXPECT_GT (octave[1], 30.0 * octave[0]);
}

TEST (ChamberEffect, ShimmerAtLongestDecayStaysBounded)
{
    ChamberEffect chamber;
    startChamber (chamber, 2, 11.0f, true);

    std::mt19937 random (9);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    const int loud = static_cast<int> (sampleRate);
    const auto output =
        run (chamber, static_cast<int> (3.0 * sampleRate), [&] (int i) { return i < loud ? noise (random) : 0.0f; });

    float peak = 0.0f;
    bool finite = true;
    for (const auto& frame : output)
        for (const float v : frame)
        {
            finite = finite && std::isfinite (v);
            peak = std::max (peak, std::abs (v));
        }

    EXPECT_TRUE (finite);
    EXPECT_LT (peak, 4.0f);
    EXPECT_TRUE (chamber.isShimmerRunning());
}

TEST (ChamberEffect, ShimmerSwitchedOffStopsAndClearsItsLoop)
{
    ChamberEffect chamber;
    startChamber (chamber, 1, 1.0f, true);
    run (chamber, 24000, [] (int i) { return i < 4800 ? 0.5f * std::sin (0.05f * static_cast<float> (i)) : 0.0f; });
    ASSERT_TRUE (chamber.isShimmerRunning());

    chamber.setShimmer (false);
    run (chamber, 24000, [] (int) { return 0.0f; });
    EXPECT_FALSE (chamber.isShimmerRunning());
    const auto& ring = chamber.getShimmerRing();
    EXPECT_TRUE (std::all_of (ring.begin(), ring.end(), [] (float v) { return v == 0.0f; }));
}

TEST (ChamberEffect, FadedOutChamberComputesNothing)
{
    // Two chambers with the same history, of which the second then stands faded out through a
    // block of noise: switched on again, both must sound the same, to the bit.
    const auto sine = [] (int i) { return 0.5f * std::sin (0.03f * static_cast<float> (i)); };
    std::array<ChamberEffect, 2> chambers;
    for (auto& chamber : chambers)
    {
        startChamber (chamber, 2, 2.0f, true);
        run (chamber, 9600, sine);
        ASSERT_TRUE (chamber.isShimmerRunning());

        chamber.setEnabled (false);
        run (chamber, 6144, [] (int) { return 0.0f; });
        ASSERT_EQ (chamber.getFade(), 0.0f);

        // The first call after the fade stops the shimmer loop; from then on nothing changes.
        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        chamber.process (block);
        EXPECT_FALSE (chamber.isShimmerRunning());
    }

    juce::AudioBuffer<float> block (2, blockSize);
    std::mt19937 random (6);
    effect_test::fillNoise (block, random, 0.7f);
    const juce::AudioBuffer<float> input (block);
    chambers[1].process (block);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (block.getSample (c, i), input.getSample (c, i));
    EXPECT_FALSE (chambers[1].isShimmerRunning());

    std::array<std::vector<std::array<float, 2>>, 2> resumed;
    for (size_t k = 0; k < chambers.size(); ++k)
    {
        chambers[k].setEnabled (true);
        resumed[k] = run (chambers[k], 9600, sine);
    }
    EXPECT_EQ (resumed[0], resumed[1]);
}

TEST (ChamberEffect, ProcessDoesNotAllocate)
{
    ChamberEffect chamber;
    startChamber (chamber, 2, 4.0f, true);
    juce::AudioBuffer<float> block (2, 1500); // longer than a sub-block
    std::mt19937 random (8);
    effect_test::fillNoise (block, random, 0.5f);

    AllocationCounter allocations;
    for (int b = 0; b < 8; ++b)
    {
        chamber.setTone (static_cast<float> (b) / 8.0f);
        chamber.chooseType (b % 4);
        chamber.process (block);
    }
    EXPECT_EQ (allocations.count(), 0u);
}
