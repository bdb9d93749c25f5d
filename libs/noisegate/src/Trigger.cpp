#include "noisegate/Trigger.h"

#include "noisegate/Gain.h"
#include "noisegate/ThresholdPower.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dsp::noise_gate
{
namespace
{
// The detector's ceiling (+30 dB): a loud burst cannot drive the level so high that the gate
// takes ages to notice the silence after it.
constexpr double maximumLoudnessPower = 1000.0;

// Opening moves half the remaining distance per sample, which on its own would approach 0 dB for
// ever and never reach it. Within this distance the gate counts as fully open, so the hold stage
// starts; the gain error at that point is far below anything audible.
constexpr double openSnapDb = 1.0e-6;

// Times and the ratio only make sense as finite, non-negative numbers; anything else would
// invert the rate limits.
double finiteNonNegativeOrZero (double value) noexcept
{
    return std::isfinite (value) && value > 0.0 ? value : 0.0;
}

TriggerParams sanitised (const TriggerParams& p) noexcept
{
    const double threshold = std::isfinite (p.GetThreshold()) ? p.GetThreshold() : MINIMUM_LOUDNESS_DB;
    return TriggerParams (finiteNonNegativeOrZero (p.GetTime()),
                          threshold,
                          finiteNonNegativeOrZero (p.GetRatio()),
                          finiteNonNegativeOrZero (p.GetOpenTime()),
                          finiteNonNegativeOrZero (p.GetHoldTime()),
                          finiteNonNegativeOrZero (p.GetCloseTime()));
}

// Largest change of the reduction per sample when the whole range is to be covered in
// `seconds`; a zero time leaves the half-step smoother unlimited.
double slewLimitDb (double rangeDb, double sampleRate, double seconds) noexcept
{
    if (rangeDb == 0.0)
        return 0.0;
    const double samples = seconds * sampleRate;
    return samples > 0.0 ? rangeDb / samples : std::numeric_limits<double>::infinity();
}
} // namespace

Trigger::Trigger() noexcept : params (0.05, -60.0, 1.5, 0.002, 0.05, 0.05) {}

void Trigger::SetParams (const TriggerParams& newParams) noexcept
{
    params = sanitised (newParams);
}

void Trigger::SetSampleRate (double newSampleRate) noexcept
{
    sampleRate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 0.0;
}

void Trigger::Prepare (std::size_t maxChannels, std::size_t maxFrames)
{
    gainReduction.Allocate (maxChannels, maxFrames);
    output.Allocate (maxChannels, maxFrames);
    channels.assign (maxChannels, ChannelState {});
    channelsValid = false;
    activeChannels = 0;
}

void Trigger::AddListener (Gain* listener)
{
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

Trigger::BlockCoefficients Trigger::ComputeCoefficients() noexcept
{
    BlockCoefficients k {};
    const double halfLifeSamples = params.GetTime() * sampleRate;
    if (!(halfLifeSamples == cachedHalfLifeSamples))
    {
        cachedHalfLifeSamples = halfLifeSamples;
        cachedAlpha = halfLifeSamples > 0.0 ? std::pow (0.5, 1.0 / halfLifeSamples) : 0.0;
    }
    k.alpha = cachedAlpha;
    k.beta = 1.0 - k.alpha;
    k.thresholdDb = params.GetThreshold();
    if (!(k.thresholdDb == cachedThresholdDb))
    {
        cachedThresholdDb = k.thresholdDb;
        cachedThresholdPower = leastPowerReaching (k.thresholdDb, MINIMUM_LOUDNESS_POWER, maximumLoudnessPower);
    }
    k.thresholdPower = cachedThresholdPower;
    k.ratio = params.GetRatio();

    // The reduction the curve gives at the detector's floor is the most the gate ever applies.
    const double depthDb = k.thresholdDb - MINIMUM_LOUDNESS_DB;
    k.minimumGainDb = depthDb > 0.0 ? -k.ratio * depthDb * depthDb : 0.0;

    k.maxOpenStepDb = slewLimitDb (-k.minimumGainDb, sampleRate, params.GetOpenTime());
    k.maxCloseStepDb = slewLimitDb (-k.minimumGainDb, sampleRate, params.GetCloseTime());
    k.holdSamples = std::round (params.GetHoldTime() * sampleRate);
    return k;
}

void Trigger::ResetChannels (std::size_t numChannels, double minimumGainDb) noexcept
{
    for (std::size_t c = 0; c < numChannels; ++c)
        channels[c] = ChannelState { false, MINIMUM_LOUDNESS_POWER, minimumGainDb, 0.0 };
    activeChannels = numChannels;
    channelsValid = true;
}

void Trigger::RunChannel (ChannelState& state,
                          const float* input,
                          double* reductionDb,
                          std::size_t numFrames,
                          const BlockCoefficients& k) noexcept
{
    for (std::size_t n = 0; n < numFrames; ++n)
    {
        // A non-finite sample carries no level information; letting it into the detector would
        // poison it for good (NaN) or pin it at the ceiling (infinity) and hold the gate open.
        const double x = input[n];
        const double power = std::isfinite (x) ? x * x : 0.0;
        state.power = std::clamp (k.alpha * state.power + k.beta * power, MINIMUM_LOUDNESS_POWER, maximumLoudnessPower);
        const bool reachesThreshold = state.power >= k.thresholdPower;

        if (state.holding)
        {
            if (reachesThreshold)
                state.heldSamples = 0.0;
            else if (state.heldSamples < k.holdSamples)
                state.heldSamples += 1.0;
            else
                state.holding = false;
        }

        if (state.holding)
        {
            state.gainDb = 0.0;
        }
        else
        {
            // Only a level below the threshold is reduced, and only it needs its logarithm.
            double targetDb = 0.0;
            if (!reachesThreshold)
            {
                const double deficitDb = k.thresholdDb - levelDbOfPower (state.power);
                targetDb = -k.ratio * deficitDb * deficitDb;
            }
            const double distanceDb = targetDb - state.gainDb;

            if (distanceDb > 0.0)
            {
                state.gainDb += std::min (0.5 * distanceDb, k.maxOpenStepDb);
                if (state.gainDb >= -openSnapDb)
                {
                    state.gainDb = 0.0;
                    state.holding = true;
                    state.heldSamples = 0.0;
                }
            }
            else if (distanceDb < 0.0)
            {
                state.gainDb += std::max (0.5 * distanceDb, -k.maxCloseStepDb);
                state.gainDb = std::max (state.gainDb, k.minimumGainDb);
            }
        }

        reductionDb[n] = state.gainDb;
    }
}

float** Trigger::Process (float** inputs, std::size_t numChannels, std::size_t numFrames) noexcept
{
    if (!output.Holds (numChannels, numFrames))
    {
        for (Gain* listener : listeners)
            listener->SetGainReductionDB (nullptr, 0, 0);
        return inputs;
    }

    const BlockCoefficients k = ComputeCoefficients();
    if (!channelsValid || numChannels != activeChannels)
        ResetChannels (numChannels, k.minimumGainDb);

    for (std::size_t c = 0; c < numChannels; ++c)
        RunChannel (channels[c], inputs[c], gainReduction.Channel (c), numFrames, k);

    for (Gain* listener : listeners)
        listener->SetGainReductionDB (gainReduction.Pointers(), numChannels, numFrames);

    for (std::size_t c = 0; c < numChannels; ++c)
        if (inputs[c] != output.Channel (c))
            std::copy_n (inputs[c], numFrames, output.Channel (c));
    return output.Pointers();
}
} // namespace dsp::noise_gate
