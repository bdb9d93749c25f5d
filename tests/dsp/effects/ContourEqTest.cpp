/*
 * Checks an equaliser of peaking bands whose output is also scaled by a loudness compensation
 * gain. The helpers at the top work out the expected band response and compensation in double
 * precision, so the audio path is held against a separate calculation. The gain measurements skip
 * the samples in which the fade and the filters settle. Since process works in place, a test that
 * compares samples keeps its input apart. The last test goes further and asks for bit equality
 * with single filter sections run one sample at a time.
 */
#include "dsp/effects/ContourEq.h"

#include "dsp/blocks/Biquad.h"
#include "dsp/effects/ContourWeighting.h"
#include "dsp/effects/EffectTestSignals.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

using morvak::dsp::ContourEq;
using morvak::dsp::ContourWeighting;

namespace
{
constexpr double sampleRate = 48000.0;

// Power response of the cookbook peaking filter (Q 1.4) at f, evaluated from its analogue
// prototype's digital form in double precision.
double peakingPower (double f0, double gainDb, double f, double fs)
{
    // This is the square root of the linear gain, because it acts twice: at the centre frequency
    // num / den comes to a * a. For 12 dB, a is 1.995 and a * a is 3.98, which is 12 dB again. At
    // 0 dB a is 1, so num equals den and the power is 1 at any f.
    const double a = std::pow (10.0, gainDb / 40.0);
    const double w0 = 2.0 * effect_test::pi * f0 / fs;
    const double alpha = std::sin (w0) / (2.0 * 1.4);
    const double w = 2.0 * effect_test::pi * f / fs;
    const std::complex<double> z1 = std::polar (1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    const auto num = (1.0 + alpha * a) - 2.0 * std::cos (w0) * z1 + (1.0 - alpha * a) * z2;
    const auto den = (1.0 + alpha / a) - 2.0 * std::cos (w0) * z1 + (1.0 - alpha / a) * z2;
    return std::norm (num) / std::norm (den);
}

// The loudness compensation for one band, worked out from the curves directly.
double expectedCompensationDb (int band, double gainDb, bool cabinetCurve)
{
    double weighted = 0.0;
    double total = 0.0;
    for (int i = 0; i < 96; ++i)
    {
        // 533.33 is 16000 / 30, so the 96 points run from 30 Hz at i = 0 to 16 kHz at i = 95 in
        // equal ratios. Weights are fetched by index, so this grid has to match
        // ContourWeighting::frequency.
        const double f = 30.0 * std::pow (533.3333333333334, i / 95.0);
        const double w = ContourWeighting::weights (cabinetCurve)[static_cast<size_t> (i)];
        weighted += w * peakingPower (ContourEq::bandFrequencies[static_cast<size_t> (band)], gainDb, f, sampleRate);
        total += w;
    }
    // The quotient is a power ratio, so 0.265 * 20 log10 is 0.53 times its level in dB. A band
    // that raises the weighted power by 6 dB is answered with -3.18 dB, and a cut gets a positive
    // figure.
    return -0.265 * 20.0 * std::log10 (weighted / total);
}

// Runs the signal through the equaliser in blocks of 512 samples.
std::vector<float> play (ContourEq& eq, const std::vector<float>& signal)
{
    std::vector<float> output;
    juce::AudioBuffer<float> block (1, 512);
    for (size_t start = 0; start < signal.size(); start += 512)
    {
        const int count = static_cast<int> (std::min<size_t> (512, signal.size() - start));
        // The final true keeps the allocated memory when the last block is shorter: 1200 samples
        // play as 512, 512 and 176. The old contents may go, as copyFrom overwrites the whole
        // block.
        block.setSize (1, count, false, false, true);
        block.copyFrom (0, 0, signal.data() + start, count);
        eq.process (block);
        output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + count);
    }
    return output;
}
} // namespace

TEST (ContourWeighting, EachCurveSumsTo96)
{
    for (const bool cabinet : { false, true })
    {
        const auto& w = ContourWeighting::weights (cabinet);
        EXPECT_NEAR (std::accumulate (w.begin(), w.end(), 0.0), 96.0, 1.0e-3);
    }
}

TEST (ContourWeighting, PointsRunFrom30HzTo16kHz)
{
    EXPECT_NEAR (ContourWeighting::frequency (0), 30.0, 1.0e-9);
    EXPECT_NEAR (ContourWeighting::frequency (95), 16000.0, 1.0e-6);
}

TEST (ContourWeighting, RaisingTheWeightedPowerByXdBIsCompensatedBy053XdB)
{
    std::array<double, 96> power {};
    power.fill (std::pow (10.0, 0.6)); // +6 dB everywhere
    // The power is the same at each point, so the shape of the curve cannot matter; the gain comes
    // to about 0.693.
    EXPECT_NEAR (effect_test::toDb (ContourWeighting::compensationGain (power, true)), -0.53 * 6.0, 1.0e-9);

    // Zero power has no logarithm, so the result must be exactly 1 here, not an infinite gain.
    power.fill (0.0);
    EXPECT_EQ (ContourWeighting::compensationGain (power, false), 1.0);
}

TEST (ContourEq, AllBandsFlatIsBitTransparentWhileFadingIn)
{
    ContourEq eq;
    eq.prepare (sampleRate);
    eq.setEnabled (true);
    // Each band leaves 0 dB and comes back, so a band that was in use must also return to passing
    // the signal unchanged.
    for (int b = 0; b < ContourEq::bandCount; ++b)
    {
        eq.setBandGain (b, 3.0f);
        eq.setBandGain (b, 0.0f);
    }
    EXPECT_EQ (eq.getCompensationGain(), 1.0f);

    std::mt19937 random (7);
    juce::AudioBuffer<float> buffer (2, 8192);
    effect_test::fillNoise (buffer, random, 0.8f);
    juce::AudioBuffer<float> input (buffer);
    eq.process (buffer);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (c, i), input.getSample (c, i));
    // A fade of 1 shows that the buffer was long enough for the whole fade, so the exact match
    // above covers the ramp as well as its end.
    EXPECT_EQ (eq.getFade(), 1.0f);
}

struct BandCase
{
    int band;
    float gainDb;
    bool cabinetCurve;
};

class ContourBandTest : public ::testing::TestWithParam<BandCase>
{
};

TEST_P (ContourBandTest, GainAtTheBandCentreIsBandGainPlusCompensation)
{
    const auto [band, gainDb, cabinetCurve] = GetParam();
    ContourEq eq;
    eq.prepare (sampleRate);
    eq.setCabinetCurve (cabinetCurve);
    eq.setBandGain (band, gainDb);
    eq.setEnabled (true);

    const double frequency = ContourEq::bandFrequencies[static_cast<size_t> (band)];
    const int settle = 24000;
    // Measures a whole number of periods lasting about a quarter of a second, so that the tone
    // does not leak in the amplitude estimate. At 16 kHz that is 3 samples times 4000 periods, or
    // 12000 samples.
    const int measure = static_cast<int> (std::round (sampleRate / frequency * std::ceil (frequency / 4.0)));
    juce::AudioBuffer<float> buffer (1, settle + measure);
    effect_test::fillSine (buffer, frequency, sampleRate, 0.25, 0);
    eq.process (buffer);

    const double amplitude =
        effect_test::toneAmplitude (buffer.getReadPointer (0) + settle, measure, frequency, sampleRate);
    // The compensation scales the whole output, so even at its centre a boosted band comes out
    // below its nominal gain.
    const double expected = gainDb + expectedCompensationDb (band, gainDb, cabinetCurve);
    EXPECT_NEAR (effect_test::toDb (amplitude / 0.25), expected, 0.03);
    // This gain is read directly and not measured from audio, which allows a much tighter
    // tolerance than the 0.03 dB above.
    EXPECT_NEAR (
        effect_test::toDb (eq.getCompensationGain()), expectedCompensationDb (band, gainDb, cabinetCurve), 1.0e-3);
}

// Band 5 appears twice with the same gain, once per curve, so those two cases differ in the
// compensation alone.
INSTANTIATE_TEST_SUITE_P (Bands,
                          ContourBandTest,
                          ::testing::Values (BandCase { 0, 12.0f, true },
                                             BandCase { 3, -9.0f, false },
                                             BandCase { 5, 6.0f, true },
                                             BandCase { 5, 6.0f, false },
                                             BandCase { 7, -12.0f, true },
                                             BandCase { 9, 10.0f, false }));

TEST (ContourEq, SwitchingTheCurveChangesOnlyTheCompensation)
{
    // Two equalisers with the same band, of which the second switches to the other curve: once
    // faded in, the second's output is the first's scaled by the ratio of their compensations.
    std::array<ContourEq, 2> eqs;
    for (auto& eq : eqs)
    {
        eq.prepare (sampleRate);
        eq.setBandGain (2, 9.0f);
        eq.setEnabled (true);
    }
    // This is a change only because a prepared equaliser starts on the cabinet curve; the
    // assertion below would fail otherwise.
    eqs[1].setCabinetCurve (false);
    ASSERT_NE (eqs[1].getCompensationGain(), eqs[0].getCompensationGain());

    // The first 8192 samples stay silent so that both fades finish while the filters hold no
    // signal. The noise then meets two equalisers in the same state.
    std::vector<float> signal (16384, 0.0f);
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (size_t i = 8192; i < signal.size(); ++i)
        signal[i] = noise (random);

    const auto first = play (eqs[0], signal);
    const auto second = play (eqs[1], signal);
    ASSERT_EQ (eqs[1].getFade(), 1.0f);

    const double ratio = static_cast<double> (eqs[1].getCompensationGain()) / eqs[0].getCompensationGain();
    // The compensation is applied in single precision, so the outputs match only up to rounding.
    // For a sample of 0.5 the tolerance is 6e-6.
    for (size_t i = 8192; i < signal.size(); ++i)
        ASSERT_NEAR (second[i], first[i] * ratio, 1.0e-6 + 1.0e-5 * std::abs (first[i])) << i;
}

TEST (ContourEq, TopBandIsDesignedBelowNyquistAtLowRates)
{
    // At 32 kHz the 16 kHz band sits at 0.49 fs = 15680 Hz: full gain there.
    constexpr double rate = 32000.0;
    // At 32 kHz, 16 kHz is exactly half the sample rate, where sin (w0) and with it alpha are
    // zero. Numerator and denominator would then be equal and the band would do nothing, hence the
    // lower design frequency.
    constexpr double frequency = 15680.0;
    ContourEq eq;
    eq.prepare (rate);
    eq.setBandGain (9, 12.0f);
    eq.setEnabled (true);

    // 49 periods every 100 samples: the measurement spans whole periods.
    const int settle = 8000;
    const int measure = 20000;
    std::vector<float> signal (static_cast<size_t> (settle + measure));
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] =
            static_cast<float> (0.25 * std::sin (2.0 * effect_test::pi * frequency * static_cast<double> (i) / rate));

    const auto output = play (eq, signal);
    const double amplitude = effect_test::toneAmplitude (output.data() + settle, measure, frequency, rate);
    // Dividing by the compensation leaves the gain of the band alone, which must be the full 12
    // dB.
    EXPECT_NEAR (effect_test::toDb (amplitude / 0.25 / eq.getCompensationGain()), 12.0, 0.01);
}

TEST (ContourEq, ProcessDoesNotAllocate)
{
    ContourEq eq;
    eq.prepare (sampleRate);
    for (int b = 0; b < ContourEq::bandCount; ++b)
        eq.setBandGain (b, b % 2 == 0 ? 4.0f : -3.0f);
    eq.setEnabled (true);

    juce::AudioBuffer<float> block (2, 128);
    std::mt19937 random (4);
    effect_test::fillNoise (block, random, 0.5f);

    // Counting starts after the buffer and the equaliser have been set up, so their own
    // allocations stay out of the result.
    AllocationCounter allocations;
    for (int b = 0; b < 20; ++b)
    {
        // Gain changes belong to the counted part, so redesigning a band must not allocate either.
        eq.setBandGain (b % ContourEq::bandCount, b % 3 == 0 ? 5.0f : -2.0f);
        eq.process (block);
    }
    EXPECT_EQ (allocations.count(), 0u);
}

// Both channels run as the lanes of one register; each lane must give the bits of one
// single-precision section per band and channel run sample by sample, also when blocks come
// with the left channel alone (the right's states wait) and when bands turn on and off.
TEST (ContourEq, GivesTheBitsOfOneSectionPerBandAndChannel)
{
    ContourEq eq;
    eq.prepare (sampleRate);
    eq.setEnabled (true);
    juce::AudioBuffer<float> silence (2, 512);
    // The fade is finished on silence before any band is set, so the comparison starts with a
    // constant mix and filters that have seen no signal.
    while (eq.getFade() < 1.0f)
    {
        silence.clear();
        eq.process (silence);
    }

    std::array<std::array<morvak::dsp::MonoBiquad, ContourEq::bandCount>, 2> reference {};
    // Changes a band in the equaliser and in both reference channels together. Setting a gain on
    // one side only would make the bits differ from the next block on.
    const auto setGain = [&] (int band, float gainDb)
    {
        eq.setBandGain (band, gainDb);
        const auto coefficients = morvak::dsp::BiquadCoefficients::peaking (
            ContourEq::bandFrequencies[static_cast<size_t> (band)], ContourEq::bandQ, gainDb, sampleRate);
        for (auto& channel : reference)
            channel[static_cast<size_t> (band)].setCoefficients (coefficients);
    };
    const std::array<float, ContourEq::bandCount> gains {
        4.0f, -3.0f, 0.0f, 7.5f, -12.0f, 2.0f, 0.0f, 9.0f, -6.0f, 5.0f
    };
    for (int b = 0; b < ContourEq::bandCount; ++b)
        setGain (b, gains[static_cast<size_t> (b)]);

    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    // Comparing bits tells -0 from +0, which an ordinary float comparison treats as equal.
    const auto bitsOf = [] (float value)
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    };

    // (channels, samples) per block; bands 2 and 0 change before the last blocks.
    const std::array<std::pair<int, int>, 7> blocks {
        { { 2, 1 }, { 2, 37 }, { 1, 64 }, { 1, 3 }, { 2, 129 }, { 2, 50 }, { 1, 20 } }
    };
    int played = 0;
    for (size_t b = 0; b < blocks.size(); ++b)
    {
        // Band 2 goes from 0 to 6 dB and so turns on, while band 0 goes from 4 to 0 dB and turns
        // off, both with signal already in the other filters.
        if (b == 5)
        {
            setGain (2, 6.0f);
            setGain (0, 0.0f);
        }
        const auto [channels, count] = blocks[b];
        juce::AudioBuffer<float> block (channels, count);
        // Ten samples in every 97 are scaled to at most 5e-22, so that very small values are
        // compared too. Counting from played carries the pattern across block edges.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < count; ++i)
                block.setSample (c, i, (played + i) % 97 < 10 ? 1.0e-21f * noise (random) : noise (random));
        const juce::AudioBuffer<float> input (block);
        eq.process (block);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < count; ++i)
            {
                const float x = input.getSample (c, i);
                float y = x;
                // The bands run in ascending order, since another order would round differently.
                // An inactive band is skipped, so its reference state waits unchanged.
                for (int band = 0; band < ContourEq::bandCount; ++band)
                    if (eq.isBandActive (band))
                        y = reference[static_cast<size_t> (c)][static_cast<size_t> (band)].process (y);
                y *= eq.getCompensationGain();
                // This is the dry/wet mix at a fade of 1, written out because adding 0 * x can
                // matter to the bits: with y = -0 and a positive x the sum is +0.
                const float expected = (1.0f - 1.0f) * x + 1.0f * y;
                ASSERT_EQ (bitsOf (block.getSample (c, i)), bitsOf (expected))
                    << "block " << b << ", channel " << c << ", sample " << i;
            }
        played += count;
    }
}
