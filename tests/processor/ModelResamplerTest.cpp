#include "processor/ModelResampler.h"
#include "processor/AmpTestModels.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace
{
using amptest::ScaledCopyModel;

// Runs the signal through the resampler in pieces: the first of firstPiece samples, then lengths
// taken in turn from the pattern.
std::vector<float> runInPieces (ModelResampler& resampler,
                                nam::DSP& model,
                                std::vector<float> signal,
                                int firstPiece,
                                const std::vector<int>& pattern)
{
    size_t position = 0;
    size_t next = 0;
    int piece = firstPiece;
    while (position < signal.size())
    {
        const int n = static_cast<int> (std::min<size_t> (static_cast<size_t> (piece), signal.size() - position));
        resampler.runModelResampled (model, signal.data() + position, n);
        position += static_cast<size_t> (n);
        piece = pattern[next++ % pattern.size()];
    }
    return signal;
}

// The delay at low frequencies of the response to an impulse at `at`: the centre of mass of the
// response within the span that follows it. Also hands back the response's sum (its gain at 0 Hz).
double measuredDelay (const std::vector<float>& output, size_t at, size_t span, double& sum)
{
    double moment = 0.0;
    sum = 0.0;
    for (size_t i = at; i < std::min (output.size(), at + span); ++i)
    {
        sum += output[i];
        moment += static_cast<double> (i - at) * output[i];
    }
    return moment / sum;
}

constexpr int preparedBlockSize = 4096;

class ModelResamplerDelay : public ::testing::TestWithParam<std::tuple<double, int>>
{
};

TEST_P (ModelResamplerDelay, AnImpulseComesOutAfterExactlyTheReportedLatency)
{
    const auto [rate, firstPiece] = GetParam();
    ModelResampler resampler;
    resampler.prepare (rate, preparedBlockSize);
    ScaledCopyModel identity (1.0f);

    const std::vector<size_t> impulses { 0, 5000, 9001, 15007 };
    std::vector<float> signal (20000, 0.0f);
    for (auto at : impulses)
        signal[at] = 1.0f;

    const auto output =
        runInPieces (resampler, identity, signal, firstPiece, { 512, 1, preparedBlockSize, 100, 333, 7 });

    const int latency = resampler.getLatencySamples();
    for (auto at : impulses)
    {
        double sum = 0.0;
        const double delay = measuredDelay (output, at, 400, sum);
        // An impulse carries the whole band, which the interpolators pass with a ripple that depends
        // on where it falls between the samples of the two rates.
        EXPECT_NEAR (sum, 1.0, 0.03) << "impulse at " << at;
        EXPECT_NEAR (delay, latency, 0.5) << "impulse at " << at;
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndFirstPieces,
                          ModelResamplerDelay,
                          ::testing::Combine (::testing::Values (44100.0, 48000.0, 48001.0, 88200.0, 96000.0),
                                              ::testing::Values (1, 100, 512, preparedBlockSize)));

TEST (ModelResampler, NoPieceEverFindsTheOutputShortWhateverTheLengths)
{
    // A piece that found the output short would come out silent and delay everything after it
    // by its own length; a steady sine shows any such gap as a dropout.
    juce::Random random (7);
    for (const double rate : { 22050.0, 44100.0, 47999.0, 48001.0, 88200.0, 96000.0, 192000.0 })
    {
        for (const int blockSize : { 1, 64, 1000 })
        {
            ModelResampler resampler;
            resampler.prepare (rate, blockSize);
            ScaledCopyModel identity (1.0f);

            std::vector<float> signal (30000);
            for (size_t i = 0; i < signal.size(); ++i)
                signal[i] = 0.5f + 0.25f * static_cast<float> (std::sin (0.01 * static_cast<double> (i)));

            std::vector<int> pattern;
            for (int i = 0; i < 50; ++i)
                pattern.push_back (1 + random.nextInt (blockSize));
            const auto output = runInPieces (resampler, identity, signal, 1 + random.nextInt (blockSize), pattern);

            const auto settled = static_cast<size_t> (resampler.getLatencySamples()) + 200;
            float lowest = 1.0f;
            for (size_t i = settled; i < output.size(); ++i)
                lowest = std::min (lowest, output[i]);
            EXPECT_GT (lowest, 0.2f) << rate << " Hz, blocks of " << blockSize;
        }
    }
}

TEST (ModelResampler, WithinHalfAHertzOf48kHzTheModelRunsOnThePieceItself)
{
    for (const double rate : { 48000.0, 47999.6, 48000.5, 0.0 })
    {
        ModelResampler resampler;
        resampler.prepare (rate, 512);
        ScaledCopyModel doubling (2.0f);

        std::vector<float> piece { 0.25f, -0.5f, 1.0f };
        resampler.runModelResampled (doubling, piece.data(), 3);

        EXPECT_FALSE (resampler.isResampling()) << rate;
        EXPECT_EQ (resampler.getLatencySamples(), 0) << rate;
        EXPECT_EQ (piece, (std::vector<float> { 0.5f, -1.0f, 2.0f })) << rate;
    }
}

// Level in dB, relative to the tone, of the strongest component outside the tone's own bins,
// from 20 Hz to 20 kHz; and the frequency of the strongest bin.
struct Spectrum
{
    double peakFrequency;
    double strongestOtherDb;
};

Spectrum analyse (const std::vector<float>& signal, size_t from, double rate)
{
    constexpr int order = 15;
    constexpr int size = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> data (2 * size, 0.0f);
    for (int i = 0; i < size; ++i)
    {
        // Four-term Blackman-Harris window: side lobes below -92 dB.
        const double x = 2.0 * juce::MathConstants<double>::pi * i / (size - 1);
        const double window =
            0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x);
        data[static_cast<size_t> (i)] = static_cast<float> (signal[from + static_cast<size_t> (i)] * window);
    }
    fft.performFrequencyOnlyForwardTransform (data.data());

    const double binWidth = rate / size;
    int peak = 1;
    for (int bin = 1; bin < size / 2; ++bin)
        if (data[static_cast<size_t> (bin)] > data[static_cast<size_t> (peak)])
            peak = bin;

    double strongestOther = 0.0;
    for (int bin = static_cast<int> (20.0 / binWidth); bin < static_cast<int> (20000.0 / binWidth); ++bin)
        if (std::abs (bin - peak) > 6)
            strongestOther = std::max (strongestOther, static_cast<double> (data[static_cast<size_t> (bin)]));

    return { peak * binWidth, 20.0 * std::log10 (strongestOther / data[static_cast<size_t> (peak)]) };
}

TEST (ModelResampler, ASineKeepsItsFrequencyAndGainsNoAliasingAbove80dBDown)
{
    for (const double rate : { 44100.0, 96000.0 })
    {
        for (const double frequency : { 110.0, 1000.0, 2000.0 })
        {
            ModelResampler resampler;
            resampler.prepare (rate, 512);
            ScaledCopyModel identity (1.0f);

            std::vector<float> sine (40000);
            for (size_t i = 0; i < sine.size(); ++i)
                sine[i] =
                    0.5f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate));

            const auto output = runInPieces (resampler, identity, sine, 512, { 512 });
            const auto spectrum = analyse (output, 2000, rate);

            EXPECT_NEAR (spectrum.peakFrequency, frequency, rate / 32768.0) << rate << " Hz, tone " << frequency;
            EXPECT_LT (spectrum.strongestOtherDb, -80.0) << rate << " Hz, tone " << frequency;
        }
    }
}
} // namespace
