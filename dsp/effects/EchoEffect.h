#pragma once

#include "dsp/blocks/DcBlocker.h"
#include "dsp/blocks/Smoother.h"
#include "dsp/effects/EchoTone.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace morvak::dsp
{

// Number of tempo-synced note divisions of the echo.
inline constexpr int echoNoteDivisionCount = 21;

// The synced echo's division for an "fx1Time" value: round(clamp01(time) x 20), 0..20.
int echoSyncDivisionIndex (float time);

// Length in beats of note division index (clamped to 0..20): 1/24 beat up to 6 beats.
double echoNoteDivisionBeats (int index);

// A delay of up to six seconds per channel with a tone-shaped, softly saturated feedback path and
// a ping-pong mode. Its owner hands it the plain knob and switch values before each piece; the
// echo maps them, smooths every target itself and processes up to two channels in place.
class EchoEffect
{
public:
    // What the plain values were mapped to: the targets the echo's smoothed values glide toward.
    struct Targets
    {
        float delaySamples;
        float feedback;
        float mix;
        float pingPong;
    };

    void prepare (double newSampleRate, int blockSize);
    void reset();
    void setTone (float tone);
    void process (juce::AudioBuffer<float>& buffer);

    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }

    // Time knob 0..1: 40 ms to 1.2 s, or when synced the note division it selects at the tempo
    // (clamped to 20..400 BPM; a tempo not above 1 BPM, or not finite, keeps the last one).
    void setTime (float time, bool synced, double bpm) noexcept;

    // The delay in samples, limited to 2 .. getLongestDelaySamples().
    void setDelaySamples (double samples) noexcept;

    // Feedback knob 0..1: up to 0.99 of the repeats fed back.
    void setFeedback (float feedback) noexcept;

    // Mix knob 0..1: the wet share, full from 0.8 up.
    void setMix (float mix) noexcept;

    void setPingPong (bool shouldPingPong) noexcept;

    // Whether the echo runs in stereo. The first call after a reset puts the ping-pong share
    // straight at its target instead of gliding there.
    void setStereo (bool shouldBeStereo) noexcept;

    Targets getTargets() const noexcept { return { delayTarget, feedbackTarget, mixTarget, pingPongTarget }; }
    double getTempoBpm() const noexcept { return tempoBpm; }
    int getLongestDelaySamples() const noexcept { return lineLength - 4; }

    // The on/off fade, 0 (off) to 1 (fully on).
    float getFade() const noexcept { return fadeSmoothing.getCurrent(); }

    // A channel's delay line (empty before prepare).
    const std::vector<float>& getLine (int channel) const noexcept { return lines[static_cast<size_t> (channel)]; }

private:
    // Previous input of the anti-aliased saturator and the log-cosh antiderivative taken there.
    // The antiderivative is kept in double: the saturator divides the difference of two of them
    // by a small input step, which single precision would turn into noise at high levels.
    struct SaturatorState
    {
        float previousInput = 0.0f;
        double previousAntiderivative = 0.0;
    };

    static float saturate (SaturatorState& state, float feedbackSignal) noexcept;

    // The samples of one channel or both, with the channel count known to the compiler.
    template <int channelCount>
    void processSamples (float* out0, float* out1, int numSamples, float fadeTarget, float pingPongGoal) noexcept;

    double sampleRate = 48000.0;
    double tempoBpm = 120.0;
    int lineLength = 288000;
    std::array<std::vector<float>, 2> lines;
    std::array<int, 2> writeIndex {};
    EchoTone toneFilters;
    std::array<SaturatorState, 2> saturator;
    std::array<MonoDcBlocker, 2> dcBlocker;
    Smoother<float> delaySmoothing;
    Smoother<float> mixSmoothing;
    Smoother<float> feedbackSmoothing;
    Smoother<float> fadeSmoothing;
    Smoother<float> pingPongSmoothing;
    float lastTone = -1.0f;
    float pingPongTarget = 0.0f;
    bool pingPongInitialised = false;
    bool stereo = false;
    bool pingPong = true;
    float delayTarget = 12000.0f;
    float feedbackTarget = 0.0f;
    float mixTarget = 0.0f;
    bool enabled = false;
};

} // namespace morvak::dsp
