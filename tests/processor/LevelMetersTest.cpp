/*
 * Feeds sine and silent buffers, or bare peaks, to the level meters and compares the four atomics
 * they write with positions worked out by hand. Input levels jump up at once and fall by a rate in
 * time, which depends on piece length and sample rate. Output levels move a fixed fraction of the
 * remaining distance per call, whatever the length. Each test gets a new fixture, but within a
 * test the levels carry over from call to call, so the order of the calls is part of the
 * expectation.
 */
#include "processor/LevelMeters.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

class LevelMetersTest : public ::testing::Test
{
protected:
    // One period is 48 samples, so sample 12 falls on the crest and even the 64-sample pieces
    // reach the full amplitude.
    juce::AudioBuffer<float> sine (int channels, int length, float amplitude)
    {
        juce::AudioBuffer<float> buffer (channels, length);
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < length; ++i)
                buffer.setSample (
                    channel,
                    i,
                    amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * static_cast<float> (i) / 48.0f));
        return buffer;
    }

    juce::AudioBuffer<float> silence (int channels, int length)
    {
        juce::AudioBuffer<float> buffer (channels, length);
        // A new AudioBuffer has undefined contents, so silence must be written.
        buffer.clear();
        return buffer;
    }

    // Declared before the meters that refer to them, so they are built first and destroyed last.
    std::atomic<float> inputLeft { 0.0f }, inputRight { 0.0f }, outputLeft { 0.0f }, outputRight { 0.0f };
    LevelMeters meters { inputLeft, inputRight, outputLeft, outputRight };
};

TEST_F (LevelMetersTest, PositionLawHasTwoSegmentsMeetingAtMinusTwelveDecibels)
{
    // From -32 to -12 dB the position climbs 0.4545 in 20 dB, or 0.022725 per dB. The same slope
    // carried down to -36 gives 0.0001, and below that the position stays at 0.
    const std::vector<std::pair<float, float>> cases {
        { 6.0f, 1.0f },     { 0.0f, 1.0f },      { -6.0f, 0.77472806f }, { -12.0f, 0.5455f },
        { -32.0f, 0.091f }, { -36.0f, 0.0001f }, { -40.0f, 0.0f },       { -120.0f, 0.0f },
    };

    for (const auto& [db, position] : cases)
        EXPECT_NEAR (LevelMeters::meterPositionFromDb (db), position, 1e-4f) << db << " dB";

    // A value just above the join must match the one at the join, or the meter would jump there.
    EXPECT_NEAR (LevelMeters::meterPositionFromDb (-11.999f), LevelMeters::meterPositionFromDb (-12.0f), 1e-4f);
}

TEST_F (LevelMetersTest, PeakIsTheLargestMagnitudeClampedToOne)
{
    const std::vector<float> samples { 0.1f, -0.7f, 0.3f, 0.2f, 0.0f, -0.1f, 0.65f, 0.1f, 0.5f, -0.2f };
    EXPECT_FLOAT_EQ (LevelMeters::peakOfChannel (samples.data(), static_cast<int> (samples.size())), 0.7f);

    const std::vector<float> loud { 0.1f, 3.0f, -0.2f };
    EXPECT_FLOAT_EQ (LevelMeters::peakOfChannel (loud.data(), 3), 1.0f);
    EXPECT_FLOAT_EQ (LevelMeters::peakOfChannel (loud.data(), 0), 0.0f);
    EXPECT_FLOAT_EQ (LevelMeters::peakOfChannel (nullptr, 5), 0.0f);

    EXPECT_FLOAT_EQ (LevelMeters::outputTargetFromPeak (1.0f), 1.0f);
    // A peak of 0.5 is about -6.02 dB, which gives 29.98 / 36, or 0.833. A peak of 0.01 is -40 dB,
    // below the -36 dB end, and is held at 0.
    EXPECT_NEAR (LevelMeters::outputTargetFromPeak (0.5f), (20.0f * std::log10 (0.5f) + 36.0f) / 36.0f, 1e-6f);
    EXPECT_FLOAT_EQ (LevelMeters::outputTargetFromPeak (0.01f), 0.0f);
    EXPECT_FLOAT_EQ (LevelMeters::outputTargetFromPeak (1e-13f), 0.0f);
}

TEST_F (LevelMetersTest, FullScaleSineShowsTheInputMeterFullAtOnce)
{
    meters.meterInput (sine (2, 480, 1.0f), 480, sampleRate);
    EXPECT_NEAR (inputLeft.load(), 1.0f, 1e-5f);
    EXPECT_NEAR (inputRight.load(), 1.0f, 1e-5f);
    EXPECT_NEAR (meters.getInputLevelDbLeft(), 0.0f, 1e-4f);
}

TEST_F (LevelMetersTest, SilenceLetsTheInputLevelFallFortyDecibelsPerSecond)
{
    meters.meterInput (sine (1, 480, 1.0f), 480, sampleRate);

    // Pieces of 10 ms: 0.4 dB each.
    for (int piece = 0; piece < 25; ++piece)
        meters.meterInput (silence (1, 480), 480, sampleRate);
    EXPECT_NEAR (meters.getInputLevelDbLeft(), -10.0f, 0.01f);
    EXPECT_NEAR (inputLeft.load(), LevelMeters::meterPositionFromDb (-10.0f), 1e-4f);

    // The rate does not depend on the piece length.
    meters.meterInput (silence (1, 12000), 12000, sampleRate);
    // 12000 samples are a quarter of a second, so one call takes off the same 10 dB as the 25
    // short ones did.
    EXPECT_NEAR (meters.getInputLevelDbLeft(), -20.0f, 0.01f);

    for (int piece = 0; piece < 100; ++piece)
        meters.meterInput (silence (1, 480), 480, sampleRate);
    EXPECT_NEAR (meters.getInputLevelDbLeft(), -60.0f, 0.02f);
    EXPECT_EQ (inputLeft.load(), 0.0f);

    // Ten seconds would take off 400 dB, far past the floor.
    meters.meterInput (silence (1, 480000), 480000, sampleRate);
    EXPECT_EQ (meters.getInputLevelDbLeft(), -120.0f) << "the level stops at its floor";

    EXPECT_EQ (meters.getInputLevelDbRight(), -120.0f) << "a mono piece leaves the right meter at its floor";
    EXPECT_EQ (inputRight.load(), 0.0f);
}

TEST_F (LevelMetersTest, OutputMetersRiseFastAndFallSlowlyPerPiece)
{
    meters.meterOutput (sine (2, 480, 1.0f), 480);
    EXPECT_NEAR (outputLeft.load(), 0.45f, 1e-5f);

    for (int piece = 1; piece < 10; ++piece)
        meters.meterOutput (sine (2, 64, 1.0f), 64);
    // Each call leaves 0.55 of the distance to full scale, so ten calls leave 0.55 to the tenth,
    // about 0.0025.
    EXPECT_NEAR (outputLeft.load(), 1.0f - std::pow (0.55f, 10.0f), 1e-5f);
    EXPECT_NEAR (outputRight.load(), outputLeft.load(), 1e-6f);

    const float before = outputLeft.load();
    meters.meterOutput (silence (2, 4800), 4800);
    EXPECT_NEAR (outputLeft.load(), 0.9f * before, 1e-5f) << "a tenth of the distance, whatever the piece length";

    meters.meterOutput (sine (1, 480, 1.0f), 480);
    // The right side falls by a tenth twice, 0.9 * 0.9 = 0.81, while the left side has signal
    // again.
    EXPECT_NEAR (outputRight.load(), 0.81f * before, 1e-5f) << "a missing channel counts as silence";
}

TEST_F (LevelMetersTest, TunerDecayAndSilencedPieces)
{
    // Writing the atomics directly works because the decay starts from the position stored in
    // them.
    outputLeft = 0.5f;
    outputRight = 0.8f;
    meters.decayOutput();
    EXPECT_NEAR (outputLeft.load(), 0.45f, 1e-6f);
    EXPECT_NEAR (outputRight.load(), 0.72f, 1e-6f);

    meters.meterInputPeaks (1.0f, 0.5f, 480, sampleRate);
    EXPECT_NEAR (inputLeft.load(), 1.0f, 1e-5f);
    EXPECT_NEAR (inputRight.load(), LevelMeters::meterPositionFromDb (20.0f * std::log10 (0.5f)), 1e-5f);

    meters.silenceOutput();
    EXPECT_EQ (outputLeft.load(), 0.0f);
    EXPECT_EQ (outputRight.load(), 0.0f);
    EXPECT_GT (inputLeft.load(), 0.0f);

    meters.silenceAll();
    EXPECT_EQ (inputLeft.load(), 0.0f);
    EXPECT_EQ (inputRight.load(), 0.0f);
}

TEST_F (LevelMetersTest, MeteringAllocatesNothing)
{
    // Built before the counter, since the buffer itself needs heap memory.
    const auto piece = sine (2, 512, 0.5f);

    AllocationCounter allocations;
    meters.meterInput (piece, 512, sampleRate);
    meters.meterOutput (piece, 512);
    meters.decayOutput();

    EXPECT_EQ (allocations.count(), 0u);
}
} // namespace
