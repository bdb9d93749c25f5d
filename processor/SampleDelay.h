#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// A delay of a fixed number of samples on up to two channels, for a road that skips a section
// with latency: the skipping road must arrive as late as the section's output does.
//
// prepare allocates; push and process run on the audio thread without allocation.
class SampleDelay
{
public:
    static constexpr int maxChannels = 2;

    // The delay in samples (0 passes the signal through), for runs of up to `longestRun` samples.
    void prepare (int delaySamples, int longestRun);

    // Forgets the history: the next samples out are silence for the length of the delay.
    void reset() noexcept;

    int getDelay() const noexcept { return delay; }

    // Runs the first n samples of `channels` channels (at most 2, n at most the longest run)
    // through the delay in place.
    void process (float* const* samples, int channels, int n) noexcept;

    // Takes the first n samples of `channels` channels in as history without giving any out, so
    // that a road which starts using the delay later begins with the real recent past.
    void push (const float* const* input, int channels, int n) noexcept;

    // Copies the first n samples of `channels` channels, delayed, into `output`; the input stays.
    void processInto (const float* const* input, float* const* output, int channels, int n) noexcept;

private:
    int delay = 0;
    int longest = 0;
    std::vector<float> history[maxChannels]; // the last `delay` samples in, oldest first
    std::vector<float> scratch;              // history followed by the run
};
