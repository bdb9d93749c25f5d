#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// Measures by how much one rendering of a signal trails another, when the two were rendered at
// different sample rates from the same line: both are low-passed without delay, and the one at
// the other rate is read between its samples at every candidate shift.
namespace delay_measurement
{
constexpr double pi = 3.14159265358979323846;

// A guitar line as a function of time, so the same line can be sampled at any rate: plucked notes
// with a few decaying harmonics, all below 2 kHz.
inline double guitarLineAt (double t)
{
    static constexpr double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63, 220.0, 164.81 };
    constexpr double noteSeconds = 0.3;
    const int note = static_cast<int> (t / noteSeconds);
    const double since = t - note * noteSeconds;
    const double f = notes[note % 8];
    const double attack = std::min (1.0, since / 0.002);
    double value = 0.0;
    for (int harmonic = 1; harmonic <= 6 && f * harmonic < 2000.0; ++harmonic)
        value += std::sin (2.0 * pi * f * harmonic * since) * std::exp (-since * (2.0 + 2.0 * harmonic)) / harmonic;
    return 0.12 * attack * value;
}

// A zero-phase low-pass (a centred windowed sinc), so that what lies above the band both rates
// share does not disturb the comparison, and no delay is added.
inline std::vector<float> lowPassedWithoutDelay (const std::vector<float>& signal, double rate, double cutoff)
{
    constexpr int half = 48;
    std::vector<double> taps (2 * half + 1);
    double sum = 0.0;
    for (int k = -half; k <= half; ++k)
    {
        const double x = 2.0 * cutoff / rate * k;
        const double sinc = k == 0 ? 1.0 : std::sin (pi * x) / (pi * x);
        const double window = 0.5 + 0.5 * std::cos (pi * k / (half + 1));
        taps[static_cast<size_t> (k + half)] = sinc * window;
        sum += sinc * window;
    }

    std::vector<float> filtered (signal.size(), 0.0f);
    for (size_t n = half; n + half < signal.size(); ++n)
    {
        double value = 0.0;
        for (int k = -half; k <= half; ++k)
            value += taps[static_cast<size_t> (k + half)] * signal[n + static_cast<size_t> (k)];
        filtered[n] = static_cast<float> (value / sum);
    }
    return filtered;
}

// Catmull-Rom interpolation between samples.
inline double sampleAt (const std::vector<float>& signal, double position)
{
    const int i = static_cast<int> (std::floor (position));
    if (i < 1 || i + 2 >= static_cast<int> (signal.size()))
        return 0.0;
    const double f = position - i;
    const double p0 = signal[static_cast<size_t> (i - 1)], p1 = signal[static_cast<size_t> (i)];
    const double p2 = signal[static_cast<size_t> (i + 1)], p3 = signal[static_cast<size_t> (i + 2)];
    return p1 + 0.5 * f * (p2 - p0 + f * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3 + f * (3.0 * (p1 - p2) + p3 - p0)));
}

struct DelayEstimate
{
    double samples = 0.0;
    double correlation = 0.0;
};

// The delay, in samples at `rate`, by which `delayed` (at `rate`) trails `reference`
// (at `referenceRate`): the shift with the best normalised correlation.
inline DelayEstimate estimateDelay (const std::vector<float>& delayed,
                                    double rate,
                                    const std::vector<float>& reference,
                                    double referenceRate,
                                    int from,
                                    int to)
{
    DelayEstimate best;
    for (double shift = 0.0; shift <= 80.0; shift += 0.125)
    {
        double product = 0.0, delayedEnergy = 0.0, referenceEnergy = 0.0;
        for (int n = from; n < to; ++n)
        {
            const double a = delayed[static_cast<size_t> (n)];
            const double b = sampleAt (reference, (n - shift) * referenceRate / rate);
            product += a * b;
            delayedEnergy += a * a;
            referenceEnergy += b * b;
        }
        const double correlation = product / std::sqrt (std::max (1e-30, delayedEnergy * referenceEnergy));
        if (correlation > best.correlation)
            best = { shift, correlation };
    }
    return best;
}
} // namespace delay_measurement
