#pragma once

#include "dsp/blocks/Biquad.h"
#include "dsp/blocks/DcBlocker.h"
#include "dsp/blocks/HalfBandOversampler.h"
#include "dsp/blocks/Smoother.h"
#include "dsp/blocks/StereoSample.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace morvak::dsp
{
// The frame every drive pedal shares: oversampling (by 4 or 8 at 44.1 and 48 kHz, by less at higher
// host rates, so that the circuit always runs near the same rate), a 15 Hz input high-pass, a DC
// blocker and a soft limiter on the circuit's output, the smoothed output level and wet/dry mix,
// and an on/off fade at the host rate. A pedal supplies only its circuit, run on the oversampled
// signal in chunks, both channels in the lanes of one StereoSample (a mono buffer runs the same
// signal in both). At most two channels are processed.
class PedalBase
{
public:
    static constexpr int maxChannels = 2;

    // The oversampled signal reaches the circuit in chunks of at most this many samples.
    static constexpr int chunkLength = 256;

    virtual ~PedalBase();

    // Clears every running state and counts the reset, so the pedal's next update recomputes.
    virtual void reset();

    // Runs the pedal in place on the first two channels. The buffer must not hold more samples
    // than the prepared block size; longer buffers are cut to it (and assert in debug builds).
    void processBlock (juce::AudioBuffer<float>& buffer);

    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }
    bool isEnabled() const noexcept { return enabled; }

    std::uint64_t getResetCount() const noexcept { return resetCount; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getBlockSize() const noexcept { return blockSize; }
    int getOversamplingFactor() const noexcept { return oversamplingFactor; }

    // The targets the circuit's update last set: output gain before the limiter, and wet share.
    float getLevel() const noexcept { return levelTarget; }
    float getMix() const noexcept { return mixTarget; }

    // The current on/off fade, 0 (off) to 1 (fully on).
    float getFade() const noexcept { return fade.getCurrent(); }

protected:
    PedalBase();

    // The oversampling order that keeps the circuit at the rate it runs at with 2^order times
    // 44.1 or 48 kHz: one less for each doubling of the host rate from 88.2 kHz on, never below
    // none.
    static int oversamplingOrderFor (double hostSampleRate, int order) noexcept;

    // Sets up the frame for the host rate and block size. order is the oversampling the circuit
    // needs at 44.1 and 48 kHz (2 or 3, 4 or 8 times); higher host rates take less of it, as
    // oversamplingOrderFor says. Pedals call it from their own prepare, then set their filters
    // at the oversampled rate and reset.
    void prepare (double newSampleRate, int newBlockSize, int order);

    // Runs the circuit in place on one chunk of the oversampled signal (1..chunkLength samples,
    // host samples x factor in all), then clears its tiny recursive states (flushTinyState).
    virtual void processOversampled (StereoSample* samples, int numSamples) noexcept = 0;

    double getOversampledRate() const noexcept { return sampleRate * oversamplingFactor; }

    // Knob values are 0..1; the updates clamp what they are handed into that range.
    static float clamp01 (float value) noexcept { return std::clamp (value, 0.0f, 1.0f); }

    void setLevel (float newLevel) noexcept { levelTarget = newLevel; }
    void setMix (float newMix) noexcept { mixTarget = newMix; }

private:
    void filterInput (juce::AudioBuffer<float>& buffer, int numSamples, int numChannels) noexcept;
    void processOversampledChunk (
        float* const* channels, int start, int numSamples, int numChannels, bool fullyWet) noexcept;
    void applyFade (juce::AudioBuffer<float>& buffer, int numSamples, int numChannels, float fadeTarget);

    std::uint64_t resetCount = 0;
    double sampleRate = 48000.0;
    int blockSize = 512;
    int oversamplingFactor = 4;
    float mixTarget = 1.0f;
    float levelTarget = 1.0f;
    std::unique_ptr<HalfBandOversampler> oversampler;
    StereoBiquad inputHighPass;
    StereoDcBlocker dcBlocker;
    Smoother<double> mixSmoothing;
    Smoother<double> levelSmoothing;
    Smoother<double> fade;
    juce::AudioBuffer<float> dryBuffer;
    // The chunk the circuit works on; the oversampled channels keep the dry signal meanwhile.
    std::array<StereoSample, chunkLength> chunk;
    bool enabled = false;

    JUCE_DECLARE_NON_COPYABLE (PedalBase)
};
} // namespace morvak::dsp
