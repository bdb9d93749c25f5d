#include "dsp/pedals/PedalTestRig.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace pedaltest;

// At high host rates the pedals oversample less, so that their circuits keep running near the
// rate they run at from 44.1 or 48 kHz. What reaches the audible band must not suffer for it: a
// loud high tone through each pedal at 96 kHz folds back no more than at 48 kHz, and its harmonics
// keep their levels.
namespace
{
struct RateCase
{
    double rate;
    int factorOfFourTimesPedals;  // Scream, Chaos, Merciless, OD-X
    int factorOfEightTimesPedals; // Snarl, Hyper, Swole
};

const RateCase rateCases[] = {
    { 22050.0, 4, 8 }, { 44100.0, 4, 8 },  { 48000.0, 4, 8 },  { 64000.0, 4, 8 },  { 88200.0, 2, 4 },
    { 96000.0, 2, 4 }, { 176400.0, 1, 2 }, { 192000.0, 1, 2 }, { 352800.0, 1, 1 }, { 384000.0, 1, 1 },
};

bool oversamplesEightTimes (int pedalIndex)
{
    return pedalIndex == 1 || pedalIndex == 2 || pedalIndex == 6;
}

TEST (PedalHostRate, OversamplingFollowsTheHostRate)
{
    for (const auto& rateCase : rateCases)
    {
        for (int pedalIndex = 0; pedalIndex < 7; ++pedalIndex)
        {
            TestPedal pedal (pedalIndex);
            pedal.prepare (rateCase.rate, 64);
            const auto expected = oversamplesEightTimes (pedalIndex) ? rateCase.factorOfEightTimesPedals
                                                                     : rateCase.factorOfFourTimesPedals;
            EXPECT_EQ (pedal.get().getOversamplingFactor(), expected)
                << "pedal " << pedalIndex << " at " << rateCase.rate << " Hz";
        }
    }
}

// The same bin spacing at both rates (the transform twice as long at twice the rate), so that the
// tone and its harmonics fall on the same bins.
constexpr int fftOrderAt48k = 15;
constexpr int blockSize = 128;
// 6004.4 Hz: prime on the grid, so that no folded image lands on a harmonic.
constexpr int toneBin = 4099;
constexpr double binWidth = 48000.0 / (1 << fftOrderAt48k);
constexpr double audibleTop = 20000.0;

struct HighToneResponse
{
    double secondHarmonicDb; // relative to the fundamental
    double thirdHarmonicDb;
    double foldedDb; // everything up to 20 kHz that is neither a harmonic nor DC
};

// Full drive, fully wet, tone and level in the middle, one second of settling.
HighToneResponse measureHighTone (const Voicing& voicing, double rate)
{
    const auto fftOrder = fftOrderAt48k + (rate > 48000.0 ? 1 : 0);
    const auto fftSize = 1 << fftOrder;

    TestPedal pedal (voicing.pedalIndex);
    pedal.prepare (rate, blockSize);
    pedal.get().setEnabled (true);

    const auto knobs = fullDriveKnobs (voicing.pedalIndex);

    const auto settle = static_cast<int> (rate);
    auto audio = sine (2, settle + fftSize, toneBin * binWidth, rate, 0.8f);
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        auto block = slice (audio, start, std::min (blockSize, audio.getNumSamples() - start));
        configure (pedal.get(), voicing.pedalIndex, knobs, voicing.voicing);
        pedal.get().processBlock (block);
    }

    std::vector<float> data (2 * static_cast<size_t> (fftSize), 0.0f);
    const auto* samples = audio.getReadPointer (0) + settle;
    for (int i = 0; i < fftSize; ++i)
        data[static_cast<size_t> (i)] =
            samples[i]
            * static_cast<float> (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / fftSize));
    juce::dsp::FFT (fftOrder).performFrequencyOnlyForwardTransform (data.data());

    const auto power = [&data] (int bin)
    { return static_cast<double> (data[static_cast<size_t> (bin)]) * data[static_cast<size_t> (bin)]; };
    const auto topBin = static_cast<int> (audibleTop / binWidth);
    // The Hann window spreads a tone over five bins at most.
    const auto nearHarmonic = [] (int bin, int harmonic) { return std::abs (bin - harmonic * toneBin) <= 2; };
    double harmonics[4] {};
    double folded = 0.0;

    for (int bin = 0; bin <= topBin; ++bin)
    {
        const auto harmonic = (bin + toneBin / 2) / toneBin;

        if (harmonic == 0 && bin <= 3)
            continue;

        if (harmonic > 0 && nearHarmonic (bin, harmonic))
        {
            if (harmonic < 4)
                harmonics[harmonic] += power (bin);
        }
        else
        {
            folded += power (bin);
        }
    }

    const auto db = [&] (double p) { return 10.0 * std::log10 (std::max (p, 1.0e-30) / harmonics[1]); };
    return { db (harmonics[2]), db (harmonics[3]), db (folded) };
}

// Per pedal, the voicing that folds back most, with what folds back at 48 kHz as measured; at
// 96 kHz it must not be more. Halving a pedal's oversampling raises it by 10 dB or more.
struct Expected
{
    const char* name;
    double foldedDbAt48k;
};

const Expected expectedFolding[] = {
    { "Scream", -52.8 },    { "SnarlOrange", -69.9 }, { "Hyper", -59.7 },       { "ChaosCrush", -40.5 },
    { "Merciless", -52.8 }, { "Odx", -57.6 },         { "SwoleCrunch", -51.0 },
};

class PedalAtHighRate : public testing::TestWithParam<Expected>
{
};
} // namespace

TEST_P (PedalAtHighRate, FoldsBackNoMoreThanAt48kAndKeepsItsHarmonics)
{
    const auto& expected = GetParam();
    const auto& voicing = voicingNamed (expected.name);
    const auto at48k = measureHighTone (voicing, 48000.0);
    const auto at96k = measureHighTone (voicing, 96000.0);

    EXPECT_NEAR (at48k.foldedDb, expected.foldedDbAt48k, 2.0) << "the pedal itself changed at 48 kHz";
    EXPECT_LT (at96k.foldedDb, at48k.foldedDb + 0.5) << "more folds back at 96 kHz than at 48 kHz";

    // A second harmonic lost in the rounding noise (a symmetric clipper) is not compared.
    if (at48k.secondHarmonicDb > -100.0)
        EXPECT_NEAR (at96k.secondHarmonicDb, at48k.secondHarmonicDb, 0.5);
    else
        EXPECT_LT (at96k.secondHarmonicDb, -100.0);

    EXPECT_NEAR (at96k.thirdHarmonicDb, at48k.thirdHarmonicDb, 0.5);
}

INSTANTIATE_TEST_SUITE_P (Pedals,
                          PedalAtHighRate,
                          testing::ValuesIn (expectedFolding),
                          [] (const testing::TestParamInfo<Expected>& param)
                          { return std::string (param.param.name); });
