/*
 * Mixes a piece to one channel, low-passes it and keeps every few samples in a ring, then about
 * every 20 ms looks for the lag at which the ring's content best repeats. analysePiece drives
 * this, estimatePitch turns the lag into a frequency, and publish writes frequency, note and cents
 * to atomics owned by the caller. prepare sizes the buffers first; after stop, the next piece
 * restarts with an empty ring.
 */
#include "processor/TunerAnalyser.h"

#include <algorithm>
#include <cmath>

namespace
{
// The two sections of a fourth-order Butterworth low-pass.
constexpr double firstSectionQ = 0.5411961;
constexpr double secondSectionQ = 1.3065630;
constexpr double lowPassHz = 1800.0;

// Below this RMS the input counts as silence.
constexpr double minimumRms = 0.003;
// The highest peak of the difference function must reach this clarity.
constexpr float minimumClarity = 0.4f;
// The first peak within this share of the highest one gives the period (avoids octave errors).
constexpr float keyPeakShare = 0.9f;
} // namespace

TunerAnalyser::TunerAnalyser (std::atomic<float>& frequency, std::atomic<int>& note, std::atomic<float>& cents)
    : publishedFrequency (frequency),
      publishedNote (note),
      publishedCents (cents)
{
}

void TunerAnalyser::prepare (double sampleRate)
{
    // At 44100 Hz the product is 3.675, cut to 3, which gives an analysis rate of 14700 Hz.
    decimation = std::max (1, static_cast<int> (sampleRate * 8.333333333333333e-05));
    analysisRate = sampleRate / decimation;

    // The filter removes content that thinning would fold back into the pitch range. Below 9000 Hz
    // the first term keeps the cutoff under half the rate.
    const double cutoff = std::min (0.2 * sampleRate, lowPassHz);
    lowPassFirst.setCoefficients (juce::IIRCoefficients::makeLowPass (sampleRate, cutoff, firstSectionQ));
    lowPassSecond.setCoefficients (juce::IIRCoefficients::makeLowPass (sampleRate, cutoff, secondSectionQ));
    lowPassFirst.reset();
    lowPassSecond.reset();

    // At 14700 Hz the lags run from 14 to 386, the ring holds 882 samples and a hop is 294. Twice
    // the longest lag must fit, so that even there more than maxLag sample pairs are compared.
    minLag = std::max (2, static_cast<int> (0.001 * analysisRate));
    maxLag = static_cast<int> (analysisRate / 38.0);
    ringSize = std::max (2 * maxLag + 32, static_cast<int> (0.06 * analysisRate));
    hop = std::max (1, static_cast<int> (0.02 * analysisRate));

    ring.assign (static_cast<size_t> (ringSize), 0.0f);
    linearCopy.assign (static_cast<size_t> (ringSize), 0.0f);
    difference.assign (static_cast<size_t> (maxLag + 2), 0.0f);

    writeIndex = 0;
    filled = 0;
    decimationCounter = 0;
    sinceEstimate = 0;
    started = false;

    publish (0.0f);
}

// Clears samples and filter state so no estimate mixes sound from before and after a pause; filled
// at 0 makes analysePiece wait for a whole new ring.
void TunerAnalyser::restart() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
    writeIndex = 0;
    decimationCounter = 0;
    filled = 0;
    sinceEstimate = 0;
    lowPassFirst.reset();
    lowPassSecond.reset();
    started = true;
}

void TunerAnalyser::stop() noexcept
{
    started = false;
    publish (0.0f);
}

void TunerAnalyser::analysePiece (const juce::AudioBuffer<float>& piece, int numSamples, int processedChannels) noexcept
{
    if (ringSize <= 0)
        return;

    if (!started)
        restart();

    const int channels = std::min (processedChannels, piece.getNumChannels());
    const float channelWeight = 1.0f / static_cast<float> (std::max (1, processedChannels));
    const int samples = std::min (numSamples, piece.getNumSamples());

    for (int i = 0; i < samples; ++i)
    {
        float sum = 0.0f;
        for (int channel = 0; channel < channels; ++channel)
            sum += piece.getReadPointer (channel)[i];

        const float filtered =
            lowPassSecond.processSingleSampleRaw (lowPassFirst.processSingleSampleRaw (sum * channelWeight));

        if (++decimationCounter >= decimation)
        {
            decimationCounter = 0;
            ring[static_cast<size_t> (writeIndex)] = filtered;
            writeIndex = (writeIndex + 1) % ringSize;
            filled = std::min (filled + 1, ringSize);
            ++sinceEstimate;
        }
    }

    if (filled < ringSize || sinceEstimate < hop)
        return;

    // Keeping the remainder holds the rhythm when pieces are long: 700 new samples with a hop of
    // 294 give one estimate and leave 112.
    sinceEstimate %= hop;

    // In a full ring the next slot to be written holds the oldest sample, so the two copies put
    // the content in time order.
    const auto oldest = ring.begin() + writeIndex;
    std::copy (oldest, ring.end(), linearCopy.begin());
    std::copy (ring.begin(), oldest, linearCopy.begin() + (ring.end() - oldest));

    publish (estimatePitch (linearCopy.data(), ringSize));
}

void TunerAnalyser::publish (float frequencyHz) noexcept
{
    if (frequencyHz > 0.0f)
    {
        // The factor is 1/440: 445 Hz lies 0.196 semitones above note 69, giving note 69 and about
        // +19.6 cents. The three values are stored one by one, so a reader can briefly see a mixed
        // set.
        const double semitones = 12.0 * std::log2 (frequencyHz * 0.0022727272);
        const int note = static_cast<int> (std::lround (semitones + 69.0));
        const double reference = 440.0 * std::pow (2.0, (note - 69) / 12.0);
        const double cents = 1200.0 * std::log2 (frequencyHz / reference);

        publishedFrequency.exchange (frequencyHz);
        publishedNote.exchange (note);
        publishedCents.exchange (static_cast<float> (cents));
    }
    else
    {
        publishedFrequency.exchange (0.0f);
        publishedNote.exchange (-1);
        publishedCents.exchange (0.0f);
    }
}

float TunerAnalyser::estimatePitch (const float* x, int n) noexcept
{
    const int lagMax = std::min (n - 1, maxLag);
    const int lagMin = std::max (2, minLag);

    if (lagMax < lagMin + 2 || static_cast<int> (difference.size()) <= lagMax)
        return 0.0f;

    double energy = 0.0;
    for (int k = 0; k < n; ++k)
        energy += static_cast<double> (x[k]) * x[k];

    if (std::sqrt (energy / std::max (1, n)) < minimumRms)
        return 0.0f;

    for (int lag = 0; lag <= lagMax; ++lag)
    {
        double correlation = 0.0;
        double squares = 0.0;

        for (int k = 0; k < n - lag; ++k)
        {
            const double a = x[k];
            const double b = x[k + lag];
            correlation += a * b;
            squares += a * a + b * b;
        }

        // The result lies between -1 and 1, with 1 for an exact repeat. Dividing by the energy of
        // the compared samples keeps long lags, which have fewer pairs, comparable with short
        // ones.
        difference[static_cast<size_t> (lag)] =
            squares > 1e-12 ? static_cast<float> (2.0 * correlation / squares) : 0.0f;
    }

    const auto d = [this] (int lag) { return difference[static_cast<size_t> (lag)]; };
    // The unequal comparisons count a flat top of two equal values once, at its left edge.
    const auto isPeak = [&d] (int lag) { return d (lag) > d (lag - 1) && d (lag) >= d (lag + 1); };

    float highest = 0.0f;
    for (int lag = lagMin + 1; lag < lagMax; ++lag)
        if (isPeak (lag))
            highest = std::max (highest, d (lag));

    if (highest < minimumClarity)
        return 0.0f;

    int keyLag = -1;
    for (int lag = lagMin + 1; lag < lagMax; ++lag)
    {
        // A 100 Hz tone repeats at lags 147 and 294. With peaks of 0.95 and 0.98 the limit is
        // 0.882, so 147 wins and the answer is not 50 Hz.
        if (isPeak (lag) && d (lag) >= keyPeakShare * highest)
        {
            keyLag = lag;
            break;
        }
    }

    if (keyLag < 0)
        return 0.0f;

    double lag = keyLag;
    // A parabola through the peak and its neighbours gives a fractional lag: 0.90, 0.98, 0.94
    // around 147 yield a curvature of -0.12 and a shift of +0.167, hence 99.89 Hz instead of 100.
    const double curvature = d (keyLag - 1) - 2.0 * d (keyLag) + d (keyLag + 1);

    if (std::abs (curvature) > 1e-9)
    {
        const double delta = 0.5 * (d (keyLag - 1) - d (keyLag + 1)) / curvature;
        if (delta > -1.0 && delta < 1.0)
            lag += delta;
    }

    return lag >= 1.0 ? static_cast<float> (analysisRate / lag) : 0.0f;
}
