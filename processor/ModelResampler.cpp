#include "processor/ModelResampler.h"

#include "processor/NamModelLoading.h"

#include <algorithm>
#include <cmath>

namespace
{
// Samples each store keeps back, so an interpolator never reads past what has arrived.
constexpr std::uint64_t inputReserve = 8;
constexpr std::uint64_t outputReserve = 8;

// Samples an interpolator lags behind its input (in input samples) at low frequencies.
constexpr double interpolatorDelay = 2.0;

constexpr double maximumCutoff = 21500.0;
constexpr double bandFraction = 0.45;
// The two sections of a fourth-order Butterworth low-pass.
constexpr float sectionQ[2] = { 0.5411961f, 1.3065629f };

// Silence the output store starts with, in 48 kHz samples. After any piece, the input store holds
// fewer than inputReserve + 2 x downRatio unconverted samples, which the output side has already
// been asked for; silence covering them, the output reserve and a sample of rounding on each side
// means no piece ever finds the output store short, the first one included.
std::uint64_t outputPrefill (double upRatio)
{
    return static_cast<std::uint64_t> (std::ceil ((inputReserve + 1) * upRatio)) + outputReserve + 4;
}
} // namespace

void ModelResampler::prepare (double rate, int blockSize)
{
    hostRate = rate > 1.0 ? rate : modelRate;
    resampling = std::abs (hostRate - modelRate) > 0.5;

    inputRing.clear();
    outputRing.clear();
    toModel.reset();
    toHost.reset();
    latencySamples = 0;
    filterAtHostRate = false;
    filterAtModelRate = false;
    if (!resampling)
        return;

    downRatio = hostRate / modelRate;
    upRatio = modelRate / hostRate;

    const auto hostCapacity = static_cast<std::uint64_t> (4 * std::max (blockSize, 64));
    const auto modelCapacity = static_cast<std::uint64_t> (std::ceil (hostCapacity * upRatio)) + 32;
    work.assign (static_cast<size_t> (modelCapacity), 0.0f);
    inputRing.setCapacity (2 * hostCapacity + 64);
    outputRing.setCapacity (2 * modelCapacity + 64);

    const auto prefill = outputPrefill (upRatio);
    outputRing.write (work.data(), prefill);

    double filterDelay = 0.0;
    if (hostRate > modelRate)
    {
        filterAtHostRate = true;
        const double cutoff = std::min (bandFraction * modelRate, maximumCutoff);
        filterDelay = designLowPass (inputLowPass, hostRate, cutoff) + designLowPass (outputLowPass, hostRate, cutoff);
    }
    else
    {
        filterAtModelRate = true;
        const double cutoff = std::min (bandFraction * hostRate, maximumCutoff);
        filterDelay = designLowPass (modelSideLowPass, modelRate, cutoff) * downRatio;
    }

    // Host-rate lag of the conversion to 48 kHz, then the silence and the conversion back (both in
    // 48 kHz samples), then the filters.
    const double delay =
        interpolatorDelay + (static_cast<double> (prefill) + interpolatorDelay) * downRatio + filterDelay;
    latencySamples = static_cast<int> (std::lround (delay));
}

void ModelResampler::runModelResampled (nam::DSP& model, float* samples, int numSamples) noexcept
{
    if (!resampling)
    {
        runModelInChunks (model, samples, numSamples);
        return;
    }
    if (numSamples < 1)
        return;

    const auto n = static_cast<std::uint64_t> (numSamples);

    if (filterAtHostRate)
        inputLowPass.processLeft (samples, numSamples);

    if (!inputRing.write (samples, n))
    {
        std::fill_n (samples, numSamples, 0.0f);
        return;
    }

    if (inputRing.size() > inputReserve)
    {
        auto produced =
            static_cast<std::uint64_t> (std::floor (static_cast<double> (inputRing.size() - inputReserve) / downRatio));
        produced = std::min (produced, static_cast<std::uint64_t> (work.size()));
        if (produced > 0)
        {
            const int m = static_cast<int> (produced);
            const int consumed = toModel.process (downRatio, inputRing.readPointer(), work.data(), m);
            inputRing.consume (static_cast<std::uint64_t> (consumed));

            runModelInChunks (model, work.data(), m);
            if (filterAtModelRate)
                modelSideLowPass.processLeft (work.data(), m);

            if (!outputRing.write (work.data(), produced))
            {
                std::fill_n (samples, numSamples, 0.0f);
                return;
            }
        }
    }

    const auto needed = static_cast<std::uint64_t> (std::ceil (numSamples * upRatio)) + outputReserve;
    if (outputRing.size() < needed)
    {
        std::fill_n (samples, numSamples, 0.0f);
    }
    else
    {
        const int consumed = toHost.process (upRatio, outputRing.readPointer(), samples, numSamples);
        outputRing.consume (static_cast<std::uint64_t> (consumed));
    }

    if (filterAtHostRate)
        outputLowPass.processLeft (samples, numSamples);
}

double ModelResampler::designLowPass (LowPass& filter, double designRate, double cutoff)
{
    // The group delay at 0 Hz of each section b(z) / a(z) is the first moment of each polynomial's
    // coefficients over their sum, the numerator's less the denominator's.
    double delay = 0.0;
    for (size_t section = 0; section < 2; ++section)
    {
        const auto design = juce::dsp::IIR::Coefficients<float>::makeLowPass (
            designRate, static_cast<float> (cutoff), sectionQ[section]);
        const float* k = design->getRawCoefficients(); // b0 b1 b2 a1 a2, a0 = 1
        filter.setSection (section, k[0], k[1], k[2], k[3], k[4]);

        const double b0 = k[0], b1 = k[1], b2 = k[2], a1 = k[3], a2 = k[4];
        delay += (b1 + 2.0 * b2) / (b0 + b1 + b2) - (a1 + 2.0 * a2) / (1.0 + a1 + a2);
    }
    filter.reset();
    return delay;
}
