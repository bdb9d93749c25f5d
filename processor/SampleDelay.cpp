/*
 * Delays by joining a channel's history and the new run in one scratch line: its front goes out
 * and its last `delay` samples become the next history. processInto does this, process calls it
 * with output equal to input, and push moves the history on without output. Until prepare has run,
 * the longest run is 0 and nothing passes.
 */
#include "processor/SampleDelay.h"

#include <algorithm>

void SampleDelay::prepare (int delaySamples, int longestRun)
{
    delay = std::max (0, delaySamples);
    longest = std::max (1, longestRun);
    for (auto& channel : history)
        channel.assign (static_cast<size_t> (delay), 0.0f);
    scratch.assign (static_cast<size_t> (delay + longest), 0.0f);
}

void SampleDelay::reset() noexcept
{
    for (auto& channel : history)
        std::fill (channel.begin(), channel.end(), 0.0f);
}

void SampleDelay::process (float* const* samples, int channels, int n) noexcept
{
    processInto (samples, samples, channels, n);
}

void SampleDelay::processInto (const float* const* input, float* const* output, int channels, int n) noexcept
{
    n = std::clamp (n, 0, longest);
    channels = std::clamp (channels, 0, maxChannels);

    for (int channel = 0; channel < channels; ++channel)
    {
        if (delay == 0)
        {
            if (output[channel] != input[channel])
                std::copy (input[channel], input[channel] + n, output[channel]);
            continue;
        }

        auto& past = history[channel];
        float* line = scratch.data();
        // With a delay of 3 and a run of 2 the line is h0 h1 h2 x0 x1: h0 h1 go out, h2 x0 x1
        // stay. Input is read before output is written, so both may be one buffer.
        std::copy (past.begin(), past.end(), line);
        std::copy (input[channel], input[channel] + n, line + delay);
        std::copy (line, line + n, output[channel]);
        std::copy (line + n, line + n + delay, past.begin());
    }
}

void SampleDelay::push (const float* const* input, int channels, int n) noexcept
{
    channels = std::clamp (channels, 0, maxChannels);
    n = std::max (0, n);
    for (int channel = 0; channel < channels && delay > 0; ++channel)
    {
        auto& past = history[channel];
        if (n >= delay)
        {
            std::copy (input[channel] + n - delay, input[channel] + n, past.begin());
            continue;
        }
        // Copying toward the front is valid although the ranges overlap; the run then fills the
        // freed end.
        std::copy (past.begin() + n, past.end(), past.begin());
        std::copy (input[channel], input[channel] + n, past.end() - n);
    }
}
