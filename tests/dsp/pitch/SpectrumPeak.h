/*
 * Measures pitch for the tests: it finds a signal's strongest frequency to a fraction of an FFT
 * bin and gives the distance between two frequencies in cents.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <vector>

namespace morvak::dsp::test
{

// Frequency of the strongest spectral peak of a signal, above minimumHz: a Hann-windowed FFT
// finds the bin, a parabola through the log magnitudes interpolates it, and a second parabola
// through the windowed spectrum evaluated exactly around that estimate removes the bias.
inline double strongestPeakHz (const float* samples, int count, double sampleRate, double minimumHz = 20.0)
{
    // Takes the largest power of two that fits: 40000 samples give order 15, so the first 32768
    // are used and the rest ignored.
    int order = 0;
    while ((1 << (order + 1)) <= count)
        ++order;
    const int size = 1 << order;

    std::vector<double> window (static_cast<std::size_t> (size));
    for (int i = 0; i < size; ++i)
        window[static_cast<std::size_t> (i)] = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / size);

    juce::dsp::FFT fft (order);
    // The transform works in place and needs room for twice its size.
    std::vector<float> data (static_cast<std::size_t> (2 * size), 0.0f);
    for (int i = 0; i < size; ++i)
        data[static_cast<std::size_t> (i)] = static_cast<float> (samples[i] * window[static_cast<std::size_t> (i)]);
    fft.performFrequencyOnlyForwardTransform (data.data(), true);

    const double binHz = sampleRate / size;
    // Starting at bin 2 or above keeps out the constant part, which the Hann window spreads into
    // bin 1. At 48 kHz and size 32768 a bin is about 1.46 Hz, so 20 Hz gives bin 14.
    const int firstBin = std::max (2, static_cast<int> (std::ceil (minimumHz / binHz)));
    int peak = firstBin;
    // The bound leaves a bin above the peak for the parabola.
    for (int bin = firstBin; bin < size / 2 - 1; ++bin)
        if (data[static_cast<std::size_t> (bin)] > data[static_cast<std::size_t> (peak)])
            peak = bin;

    // The tiny offset keeps the logarithm finite for an empty bin.
    const auto logMagnitude = [&] (int bin) { return std::log (data[static_cast<std::size_t> (bin)] + 1e-30); };
    const double a = logMagnitude (peak - 1), b = logMagnitude (peak), c = logMagnitude (peak + 1);
    const double curvature = a - 2.0 * b + c;
    double estimate = peak + (curvature < 0.0 ? 0.5 * (a - c) / curvature : 0.0);

    // Sums the windowed signal against a rotating phasor, which allows fractional bins. Each call
    // walks the whole window.
    const auto exactMagnitude = [&] (double bin)
    {
        const std::complex<double> rotation = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * bin / size);
        std::complex<double> phasor = 1.0, sum = 0.0;
        for (int i = 0; i < size; ++i)
        {
            sum += samples[i] * window[static_cast<std::size_t> (i)] * phasor;
            phasor *= rotation;
        }
        return std::abs (sum);
    };
    const double step = 0.05;
    const double below = exactMagnitude (estimate - step), centre = exactMagnitude (estimate),
                 above = exactMagnitude (estimate + step);
    const double bend = below - 2.0 * centre + above;
    // The correction is limited to one step, 0.05 bin.
    if (bend < 0.0)
        estimate += step * std::clamp (0.5 * (below - above) / bend, -1.0, 1.0);
    return estimate * binHz;
}

// An octave up, 440 against 220, gives 1200; a measured value below the target gives a negative
// result. Both must be above zero.
inline double centsBetween (double measuredHz, double targetHz)
{
    return 1200.0 * std::log2 (measuredHz / targetHz);
}

} // namespace morvak::dsp::test
