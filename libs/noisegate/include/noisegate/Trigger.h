#pragma once

#include "noisegate/PlanarBuffer.h"
#include "noisegate/TriggerParams.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace dsp::noise_gate
{
class Gain;

// Floor of the power detector: 10^(MINIMUM_LOUDNESS_DB / 10).
inline constexpr double MINIMUM_LOUDNESS_DB = -120.0;
inline constexpr double MINIMUM_LOUDNESS_POWER = 1.0e-12;

// Measures each channel's level and turns it into a gain reduction per sample, which it hands to
// its listeners (Gain stages). The audio itself passes through unchanged.
//
// Per channel: a one-pole detector on the squared signal, a quadratic reduction below the
// threshold (-ratio x (threshold - level)^2 dB), and a smoother that moves half the remaining
// distance per sample within rate limits set by the open and close times. Once fully open the
// gate holds for the hold time after the level falls below the threshold, then closes.
class Trigger
{
public:
    // Time 0.05 s, threshold -60 dB, ratio 1.5, open 0.002 s, hold 0.05 s, close 0.05 s; sample
    // rate 0 (not set).
    Trigger() noexcept;

    // Takes effect from the next Process call. Times and a ratio that are negative or not finite
    // count as 0; a threshold that is not finite turns the reduction off.
    void SetParams (const TriggerParams& newParams) noexcept;
    // A rate that is not a positive finite number counts as not set: the detector and the
    // smoother then follow each sample without rate limits.
    void SetSampleRate (double newSampleRate) noexcept;

    // Sizes the internal buffers for up to maxChannels x maxFrames and resets every channel, so
    // the next block starts with the gate closed. Allocates, as AddListener may: call both
    // before processing, never on the audio thread while it runs.
    void Prepare (std::size_t maxChannels, std::size_t maxFrames);

    // Registers a gain stage to receive the reduction of every block. Registering the same stage
    // again changes nothing. The stage must outlive this trigger or its processing.
    void AddListener (Gain* listener);

    // Measures numChannels x numFrames samples (planar), sends the gain reduction to every
    // listener and returns this object's copy of the input. A change of channel count resets all
    // channels. A block larger than the prepared capacity is not measured: the listeners are told
    // there is no reduction and the input pointers come back.
    float** Process (float** inputs, std::size_t numChannels, std::size_t numFrames) noexcept;

private:
    struct ChannelState
    {
        bool holding = false;
        double power = MINIMUM_LOUDNESS_POWER;
        double gainDb = 0.0;
        double heldSamples = 0.0;
    };

    struct BlockCoefficients
    {
        double alpha;
        double beta;
        double thresholdDb;
        // The least detector power at or above the threshold (see ThresholdPower.h).
        double thresholdPower;
        double ratio;
        double minimumGainDb;
        double maxOpenStepDb;
        double maxCloseStepDb;
        double holdSamples;
    };

    BlockCoefficients ComputeCoefficients() noexcept;
    void ResetChannels (std::size_t numChannels, double minimumGainDb) noexcept;
    static void RunChannel (ChannelState& state,
                            const float* input,
                            double* reductionDb,
                            std::size_t numFrames,
                            const BlockCoefficients& k) noexcept;

    TriggerParams params;
    double sampleRate = 0.0;
    // Every block asks for the coefficients; the power and threshold ones cost a power function
    // each, so they are kept until their inputs change.
    double cachedHalfLifeSamples = std::numeric_limits<double>::quiet_NaN();
    double cachedAlpha = 0.0;
    double cachedThresholdDb = std::numeric_limits<double>::quiet_NaN();
    double cachedThresholdPower = 0.0;
    std::vector<Gain*> listeners;
    std::vector<ChannelState> channels;
    PlanarBuffer<double> gainReduction;
    PlanarBuffer<float> output;
    bool channelsValid = false;
    std::size_t activeChannels = 0;
};
} // namespace dsp::noise_gate
