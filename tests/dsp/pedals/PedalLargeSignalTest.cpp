#include "dsp/pedals/PedalTestRig.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

using namespace pedaltest;

// Each pedal driven hard by a loud tone: how strongly it clips (the harmonics it adds and their
// balance of odd and even, and the sign of the even ones, which shows which way an asymmetric
// clipper leans), and how much of
// what folds back below the host rate's half survives its oversampling.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;
constexpr int fftOrder = 15;
constexpr int fftSize = 1 << fftOrder;

// A tone that falls exactly on a bin, so that every harmonic and every folded image lands on one.
constexpr int toneBin = 2113; // 3095 Hz

struct Spectrum
{
    std::vector<double> power; // per bin, Hann-windowed
    double at (int bin) const { return power[static_cast<size_t> (bin)]; }
};

// Power around a bin: the Hann window spreads a pure tone over three bins.
double powerNear (const Spectrum& spectrum, int bin)
{
    double sum = 0.0;
    for (int k = std::max (0, bin - 2); k <= std::min (fftSize / 2, bin + 2); ++k)
        sum += spectrum.at (k);
    return sum;
}

Spectrum spectrumOf (const float* samples)
{
    std::vector<float> data (2 * fftSize, 0.0f);
    for (int i = 0; i < fftSize; ++i)
        data[static_cast<size_t> (i)] =
            samples[i]
            * static_cast<float> (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / fftSize));

    juce::dsp::FFT fft (fftOrder);
    fft.performFrequencyOnlyForwardTransform (data.data());

    Spectrum spectrum;
    spectrum.power.resize (fftSize / 2 + 1);
    for (int k = 0; k <= fftSize / 2; ++k)
        spectrum.power[static_cast<size_t> (k)] =
            static_cast<double> (data[static_cast<size_t> (k)]) * data[static_cast<size_t> (k)];
    return spectrum;
}

struct LargeSignalResponse
{
    double secondHarmonicDb; // relative to the fundamental
    double thirdHarmonicDb;
    double aliasDb;   // everything that is neither a harmonic nor DC, relative to the fundamental
    double evenPhase; // cos (phase of the second harmonic - 2 x phase of the fundamental)
};

// The Hann-windowed Fourier sum of one bin.
std::complex<double> binValue (const float* samples, int bin)
{
    std::complex<double> sum {};
    for (int i = 0; i < fftSize; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / fftSize);
        sum += window * samples[i] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * bin * i / fftSize);
    }
    return sum;
}

// Full drive knob, fully wet, tone and level in the middle.
LargeSignalResponse measure (const Voicing& voicing, float amplitude, int bin)
{
    TestPedal pedal (voicing.pedalIndex);
    pedal.prepare (rate, blockSize);
    pedal.get().setEnabled (true);

    const auto knobs = fullDriveKnobs (voicing.pedalIndex);

    const int settle = 8192;
    auto audio = sine (2, settle + fftSize, bin * rate / fftSize, rate, amplitude);
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        auto block = slice (audio, start, std::min (blockSize, audio.getNumSamples() - start));
        configure (pedal.get(), voicing.pedalIndex, knobs, voicing.voicing);
        pedal.get().processBlock (block);
    }

    const float* samples = audio.getReadPointer (0) + settle;
    const auto spectrum = spectrumOf (samples);

    std::vector<bool> harmonic (fftSize / 2 + 1, false);
    for (int k = 0; k <= 3; ++k)
        harmonic[static_cast<size_t> (k)] = true; // DC
    for (int h = 1; h * bin <= fftSize / 2 + 2; ++h)
        for (int k = h * bin - 2; k <= std::min (fftSize / 2, h * bin + 2); ++k)
            harmonic[static_cast<size_t> (k)] = true;

    double alias = 0.0;
    // Up to 20 kHz, where a listener could hear what folded back.
    const int audibleTop = static_cast<int> (20000.0 * fftSize / rate);
    for (int k = 0; k <= audibleTop; ++k)
        if (!harmonic[static_cast<size_t> (k)])
            alias += spectrum.at (k);

    const double fundamental = powerNear (spectrum, bin);
    const auto db = [fundamental] (double power) { return 10.0 * std::log10 (std::max (power, 1e-30) / fundamental); };

    const auto first = binValue (samples, bin);
    const auto second = binValue (samples, 2 * bin);

    return { db (powerNear (spectrum, 2 * bin)),
             db (powerNear (spectrum, 3 * bin)),
             db (alias),
             std::cos (std::arg (second) - 2.0 * std::arg (first)) };
}

// Measured on the pedals as they are, so that a change to a circuit's clipping, its clipper's
// polarity or its oversampling shows: the harmonics of a loud 484 Hz tone (the second only where
// it stands clear of the noise, its sign only where the clipper is clearly asymmetric), and what
// folds back from a loud 3095 Hz tone. Halving any pedal's oversampling raises its folded share
// by well over 10 dB.
struct Expected
{
    const char* name;
    double secondHarmonicDb;
    double thirdHarmonicDb;
    double aliasDb;
    int evenSign; // +1 or -1: the sign of evenPhase; 0: not asserted
};

const Expected expectedResponses[] = {
    { "Scream", -57.1, -12.0, -59.8, -1 },        { "ScreamFocus", -60.3, -9.9, -59.8, -1 },
    { "Snarl", -40.8, -12.0, -82.3, 1 },          { "SnarlOrange", -113.4, -7.0, -82.0, 0 },
    { "Hyper", -9.5, -16.9, -71.5, 1 },           { "HyperSquare", -9.7, -17.4, -68.7, 1 },
    { "Chaos", -58.5, -9.6, -46.6, -1 },          { "ChaosCrush", -57.9, -8.7, -45.0, -1 },
    { "Merciless", -57.1, -12.0, -59.8, -1 },     { "Odx", -44.5, -9.8, -65.5, 1 },
    { "OdxPush", -46.0, -12.9, -65.8, 1 },        { "Swole", -56.5, -8.9, -89.4, -1 },
    { "SwoleScoop", -47.7, 3.5, -89.4, 0 },       { "SwoleCrunch", -71.9, -8.9, -64.3, -1 },
    { "SwoleCrunchScoop", -63.1, 3.5, -64.2, 0 },
};

class PedalLargeSignal : public ::testing::TestWithParam<Expected>
{
};
} // namespace

TEST_P (PedalLargeSignal, ClipsAndFoldsBackAsMeasured)
{
    const auto& expected = GetParam();
    const auto& voicing = voicingNamed (expected.name);

    const auto harmonics = measure (voicing, 0.8f, 331);
    if (expected.secondHarmonicDb > -80.0)
        EXPECT_NEAR (harmonics.secondHarmonicDb, expected.secondHarmonicDb, 2.0);
    else
        EXPECT_LT (harmonics.secondHarmonicDb, -80.0);
    EXPECT_NEAR (harmonics.thirdHarmonicDb, expected.thirdHarmonicDb, 1.0);
    if (expected.evenSign != 0)
    {
        EXPECT_GT (expected.evenSign * harmonics.evenPhase, 0.5) << "the clipper leans the other way";
    }

    const auto folded = measure (voicing, 0.8f, toneBin);
    EXPECT_LT (folded.aliasDb, expected.aliasDb + 4.0) << "more folds back than the oversampling lets through";
}

INSTANTIATE_TEST_SUITE_P (Pedals,
                          PedalLargeSignal,
                          ::testing::ValuesIn (expectedResponses),
                          [] (const ::testing::TestParamInfo<Expected>& param)
                          { return std::string (param.param.name); });
