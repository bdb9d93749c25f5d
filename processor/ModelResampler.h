#pragma once

#include "dsp/blocks/StereoFloatBiquadChain.h"
#include "processor/FiveTapLagrangeInterpolator.h"
#include "processor/MirroredRing.h"

#include "nam/dsp.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// Runs a neural model, which always runs at 48 kHz, on one channel at the host's rate: converts
// each piece to 48 kHz, runs the model on what has arrived, and converts back, with low-pass
// filters on whichever side runs above the other's band. At a host rate within 0.5 Hz of 48 kHz it
// runs the model directly on the piece.
//
// The conversion delays the signal by a fixed number of host samples (getLatencySamples). The
// output store starts with enough silence that no piece, whatever its length up to the prepared
// block size and whatever came before, ever finds it short; so the delay never changes.
//
// prepare allocates (message thread or the preparing thread); runModelResampled is real-time safe.
class ModelResampler
{
public:
    static constexpr double modelRate = 48000.0;

    // Sizes the stores for pieces of up to blockSize samples at this host rate (48 kHz when the
    // rate is not above 1) and empties them.
    void prepare (double hostRate, int blockSize);

    // Runs the model on n host-rate samples in place. Pieces must not exceed the prepared block
    // size (the stores are sized for that).
    void runModelResampled (nam::DSP& model, float* samples, int numSamples) noexcept;

    bool isResampling() const noexcept { return resampling; }

    // The delay of the conversion in host samples, rounded (0 when not resampling).
    int getLatencySamples() const noexcept { return latencySamples; }

private:
    // A fourth-order Butterworth low-pass as two sections, run on one channel.
    using LowPass = morvak::dsp::StereoFloatBiquadChain<2>;

    // Designs and clears the filter; returns its group delay at 0 Hz in samples at designRate.
    static double designLowPass (LowPass& filter, double designRate, double cutoff);

    bool resampling = false;
    double hostRate = modelRate;
    double downRatio = 1.0; // host samples consumed per 48 kHz sample
    double upRatio = 1.0;   // 48 kHz samples consumed per host sample
    FiveTapLagrangeInterpolator toModel;
    FiveTapLagrangeInterpolator toHost;
    LowPass inputLowPass;
    LowPass outputLowPass;
    LowPass modelSideLowPass;
    bool filterAtHostRate = false;
    bool filterAtModelRate = false;
    MirroredRing inputRing;
    MirroredRing outputRing;
    std::vector<float> work;
    int latencySamples = 0;
};
