/*
 * Tests a pitch shifter that puts out silence, not its input, while it lacks a valid preparation.
 * Once prepared, it is checked in two ways: by the measured frequency of a shifted sine, and by
 * the exact samples its read head delivers after a reset.
 */
#include "dsp/pitch/ShimmerPitchShifter.h"
#include "tests/dsp/pitch/SpectrumPeak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace morvak::dsp
{
namespace
{

TEST (ShimmerPitchShifter, IsSilentUntilPreparedWithAValidRate)
{
    ShimmerPitchShifter unprepared;
    ShimmerPitchShifter zeroRate, negativeRate, notANumber;
    zeroRate.prepare (0.0, 512, 1);
    negativeRate.prepare (-44100.0, 512, 1);
    notANumber.prepare (std::nan (""), 512, 2);

    for (ShimmerPitchShifter* shifter : { &unprepared, &zeroRate, &negativeRate, &notANumber })
    {
        shifter->setSemitones (12);
        EXPECT_FALSE (shifter->isPrepared());
        EXPECT_EQ (shifter->getLatencySamples(), 0);
        // The buffers start with non-zero values, so the zeros expected below must have been
        // written by process.
        std::vector<float> left (512, 0.5f), right (512, -0.5f);
        float* channels[2] = { left.data(), right.data() };
        shifter->process (channels, 2, 512);
        EXPECT_EQ (left, std::vector<float> (512, 0.0f));
        EXPECT_EQ (right, std::vector<float> (512, 0.0f));
    }
}

TEST (ShimmerPitchShifter, ShiftsAnOctaveUpOncePrepared)
{
    const double rate = 48000.0;
    ShimmerPitchShifter shifter;
    shifter.setSemitones (12);
    shifter.prepare (rate, 512, 1);
    ASSERT_TRUE (shifter.isPrepared());
    EXPECT_EQ (shifter.getLatencySamples(), 4);

    // The first 12000 samples, a quarter of a second, are left out of the measurement so that the
    // start-up does not disturb it. The window is a power of two, so strongestPeakHz uses all of
    // it.
    const int settle = 12000;
    const int window = 32768;
    std::vector<float> signal (static_cast<std::size_t> (settle + window));
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float> (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * i / rate));
    // The 44768 samples are not a multiple of 512, so the last block holds just 224.
    for (std::size_t start = 0; start < signal.size(); start += 512)
        shifter.processSingleChannel (signal.data() + start,
                                      static_cast<int> (std::min<std::size_t> (512, signal.size() - start)));

    const double measured = test::strongestPeakHz (signal.data() + settle, window, rate);
    EXPECT_NEAR (test::centsBetween (measured, 440.0), 0.0, 5.0) << "measured " << measured << " Hz";
}

TEST (ShimmerPitchShifter, AfterAResetTheHeadReachesTheFirstSampleHalfItsStartDelayLater)
{
    // The head starts 1252 samples behind the input and gains one sample on it per sample at
    // twice the speed, so it reads the first input sample after 626 samples of silence.
    ShimmerPitchShifter shifter;
    shifter.setSemitones (12);
    shifter.prepare (48000.0, 512, 1);
    // The warm-up fills the shifter with 0.3; anything left of it after the reset would break the
    // silence expected below.
    std::vector<float> warmUp (4096, 0.3f);
    shifter.processSingleChannel (warmUp.data(), 4096);
    shifter.reset();

    std::vector<float> samples (1024);
    // The ramp falls from 0.75 to about 0.24. No two samples are equal and none is zero, so an
    // output value tells which input sample was read.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.75f - 0.0005f * static_cast<float> (i);
    const std::vector<float> input = samples;
    shifter.processSingleChannel (samples.data(), static_cast<int> (samples.size()));

    for (int i = 0; i < 626; ++i)
        ASSERT_EQ (samples[static_cast<std::size_t> (i)], 0.0f) << "sample " << i;
    EXPECT_EQ (samples[626], input[0]);
    // At twice the speed the head skips one input sample per output sample, hence index 2 here and
    // not 1.
    EXPECT_EQ (samples[627], input[2]);
}

} // namespace
} // namespace morvak::dsp
