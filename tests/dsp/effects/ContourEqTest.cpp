#include "dsp/effects/ContourEq.h"

#include "dsp/blocks/Biquad.h"
#include "dsp/effects/ContourWeighting.h"
#include "dsp/effects/EffectTestSignals.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numeric>
#include <random>

using morvak::dsp::BiquadCoefficients;
using morvak::dsp::ContourEq;
using morvak::dsp::ContourWeighting;

namespace
{
constexpr double sampleRate = 48000.0;

// Power response of the cookbook peaking filter (Q 1.4) at f, evaluated from its analogue
// prototype's digital form in double precision.
double peakingPower (double f0, double gainDb, double f, double fs)
{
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
        const double f = 30.0 * std::pow (533.3333333333334, i / 95.0);
        const double w = ContourWeighting::weights (cabinetCurve)[static_cast<size_t> (i)];
        weighted += w * peakingPower (ContourEq::bandFrequencies[static_cast<size_t> (band)], gainDb, f, sampleRate);
        total += w;
    }
    return -0.265 * 20.0 * std::log10 (weighted / total);
}

void setBand (ContourEq& eq, int band, float gainDb)
{
    for (auto& channel : eq.sections)
        channel[static_cast<size_t> (band)].setCoefficients (BiquadCoefficients::peaking (
            ContourEq::bandFrequencies[static_cast<size_t> (band)], ContourEq::bandQ, gainDb, eq.sampleRate));
    eq.bandGain[static_cast<size_t> (band)] = gainDb;
    eq.bandActive[static_cast<size_t> (band)] = std::abs (gainDb) > 0.05f;
    eq.updateCompensation();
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
    EXPECT_NEAR (effect_test::toDb (ContourWeighting::compensationGain (power, true)), -0.53 * 6.0, 1.0e-9);

    power.fill (0.0);
    EXPECT_EQ (ContourWeighting::compensationGain (power, false), 1.0);
}

TEST (ContourEq, AllBandsFlatIsBitTransparentWhileFadingIn)
{
    ContourEq eq;
    eq.prepare (sampleRate);
    eq.enabled = true;
    for (int b = 0; b < ContourEq::bandCount; ++b)
        setBand (eq, b, 0.0f);
    EXPECT_EQ (eq.compensationGain, 1.0f);

    std::mt19937 random (7);
    juce::AudioBuffer<float> buffer (2, 8192);
    effect_test::fillNoise (buffer, random, 0.8f);
    juce::AudioBuffer<float> input (buffer);
    eq.process (buffer);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (c, i), input.getSample (c, i));
    EXPECT_EQ (eq.fade.getCurrent(), 1.0f);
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
    eq.cabinetCurve = cabinetCurve;
    setBand (eq, band, gainDb);
    eq.enabled = true;
    eq.fade.setCurrent (1.0f);

    const double frequency = ContourEq::bandFrequencies[static_cast<size_t> (band)];
    const int settle = 24000;
    const int measure = static_cast<int> (std::round (sampleRate / frequency * std::ceil (frequency / 4.0)));
    juce::AudioBuffer<float> buffer (1, settle + measure);
    effect_test::fillSine (buffer, frequency, sampleRate, 0.25, 0);
    eq.process (buffer);

    const double amplitude =
        effect_test::toneAmplitude (buffer.getReadPointer (0) + settle, measure, frequency, sampleRate);
    const double expected = gainDb + expectedCompensationDb (band, gainDb, cabinetCurve);
    EXPECT_NEAR (effect_test::toDb (amplitude / 0.25), expected, 0.03);
    EXPECT_NEAR (effect_test::toDb (eq.compensationGain), expectedCompensationDb (band, gainDb, cabinetCurve), 1.0e-3);
}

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
    ContourEq eq;
    eq.prepare (sampleRate);
    setBand (eq, 2, 9.0f);
    const auto sectionBefore = eq.sections[0][2];
    const float cabinetOn = eq.compensationGain;

    eq.cabinetCurve = false;
    eq.updateCompensation();

    EXPECT_NE (eq.compensationGain, cabinetOn);
    EXPECT_EQ (eq.sections[0][2].getCoefficients().b0, sectionBefore.getCoefficients().b0);
    EXPECT_EQ (eq.sections[0][2].getCoefficients().a1, sectionBefore.getCoefficients().a1);
}

TEST (ContourEq, TopBandIsDesignedBelowNyquistAtLowRates)
{
    // At 32 kHz the 16 kHz band sits at 0.49 fs = 15680 Hz: full gain there.
    morvak::dsp::MonoBiquad section;
    section.setCoefficients (BiquadCoefficients::peaking (16000.0, ContourEq::bandQ, 12.0, 32000.0));
    const auto c = section.getCoefficients();
    const double w = 2.0 * effect_test::pi * 15680.0 / 32000.0;
    const std::complex<double> z1 = std::polar (1.0, -w);
    const auto num =
        static_cast<double> (c.b0) + static_cast<double> (c.b1) * z1 + static_cast<double> (c.b2) * z1 * z1;
    const auto den = 1.0 + static_cast<double> (c.a1) * z1 + static_cast<double> (c.a2) * z1 * z1;
    EXPECT_NEAR (effect_test::toDb (std::abs (num / den)), 12.0, 0.01);
}

TEST (ContourEq, ProcessDoesNotAllocate)
{
    ContourEq eq;
    eq.prepare (sampleRate);
    for (int b = 0; b < ContourEq::bandCount; ++b)
        setBand (eq, b, b % 2 == 0 ? 4.0f : -3.0f);
    eq.enabled = true;

    juce::AudioBuffer<float> block (2, 128);
    std::mt19937 random (4);
    effect_test::fillNoise (block, random, 0.5f);

    AllocationCounter allocations;
    for (int b = 0; b < 20; ++b)
    {
        eq.updateCompensation();
        eq.process (block);
    }
    EXPECT_EQ (allocations.count(), 0u);
}
