#pragma once

#include "processor/SampleDelay.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The road around a section that a switch takes out of the signal. The signal that skips the
// section is delayed by the section's latency, so the track stays where the host's delay
// compensation puts it, and switching fades between the two roads over 8 ms instead of cutting.
//
// prepare allocates; the rest runs on the audio thread without allocation. Per piece: begin with
// the section's input, run the section when begin says so, then end with its output.
class BypassRoad
{
public:
    static constexpr double fadeSeconds = 0.008;

    // latencySamples: the section's delay; longestPiece: the longest piece; bypassed: the switch
    // now, taken at once (no fade follows a preparation).
    void prepare (double sampleRate, int latencySamples, int longestPiece, bool bypassed);

    // Keeps the first `channels` channels of the section's input, delayed, for the skipping road,
    // and moves the fade one piece towards the switch. True when the section must run this piece.
    bool begin (const juce::AudioBuffer<float>& piece, int channels, int numSamples, bool bypassed) noexcept;

    // Mixes the skipping road into the first `channels` channels of the section's output along the
    // fade (or puts it in their place while the section is out). A skipping road of one channel
    // goes to every channel. When a later stage gives the two roads different gains (sectionGain
    // and skippingGain) and moves its gain along with the fade, the mix is weighted so that each
    // road ends up at its own gain: the fade then stays a plain crossfade of the two outputs.
    void end (juce::AudioBuffer<float>& piece,
              int channels,
              int numSamples,
              float sectionGain = 1.0f,
              float skippingGain = 1.0f) noexcept;

    // True when this piece hears both roads.
    bool isFading() const noexcept { return startShare != endShare || (endShare > 0.0f && endShare < 1.0f); }

    // The section's share of the output at the end of this piece, 0 (bypassed) to 1.
    float sectionShare() const noexcept { return endShare; }

private:
    SampleDelay delay;
    juce::AudioBuffer<float> skipping;
    int skippingChannels = 0;
    float fadeSamples = 1.0f;
    float startShare = 1.0f;
    float endShare = 1.0f;
};
