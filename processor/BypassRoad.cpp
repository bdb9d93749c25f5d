/*
 * Keeps a delayed copy of a section's input and crossfades between it and the section's output
 * when the bypass switch moves. begin stores the copy and sets the section's share at both ends of
 * the piece; end uses those shares to mix, so the two calls must come in pairs.
 */
#include "processor/BypassRoad.h"

#include <algorithm>
#include <cmath>

void BypassRoad::prepare (double sampleRate, int latencySamples, int longestPiece, bool bypassed)
{
    delay.prepare (latencySamples, longestPiece);
    skipping.setSize (SampleDelay::maxChannels, std::max (1, longestPiece));
    skipping.clear();
    skippingChannels = 0;
    // At 48 kHz this is 384 samples. The minimum of 1 keeps the division in begin valid.
    fadeSamples = static_cast<float> (std::max (1.0, std::round (fadeSeconds * sampleRate)));
    startShare = endShare = bypassed ? 0.0f : 1.0f;
}

bool BypassRoad::begin (const juce::AudioBuffer<float>& piece, int channels, int numSamples, bool bypassed) noexcept
{
    numSamples = std::min (numSamples, skipping.getNumSamples());
    skippingChannels = std::clamp (std::min (channels, piece.getNumChannels()), 0, SampleDelay::maxChannels);

    // The delay always runs, so the skipping road carries the real recent past when a fade starts.
    delay.processInto (
        piece.getArrayOfReadPointers(), skipping.getArrayOfWritePointers(), skippingChannels, numSamples);

    startShare = endShare;
    const float step = static_cast<float> (numSamples) / fadeSamples;
    // With 384 fade samples, a piece of 128 moves the share by a third, so a full switch takes
    // three pieces.
    endShare = bypassed ? std::max (0.0f, startShare - step) : std::min (1.0f, startShare + step);
    // The start share counts too: the piece that fades out to 0 still needs the section.
    return startShare > 0.0f || endShare > 0.0f;
}

void BypassRoad::end (
    juce::AudioBuffer<float>& piece, int channels, int numSamples, float sectionGain, float skippingGain) noexcept
{
    numSamples = std::min (numSamples, skipping.getNumSamples());
    channels = std::min (channels, piece.getNumChannels());
    if (skippingChannels == 0 || (startShare == 1.0f && endShare == 1.0f))
        return;

    const bool sectionOut = startShare == 0.0f && endShare == 0.0f;
    if (sectionOut && delay.getDelay() == 0 && channels <= skippingChannels)
        return; // the skipping road is the piece itself

    const float step = (endShare - startShare) / static_cast<float> (std::max (1, numSamples));
    for (int channel = 0; channel < channels; ++channel)
    {
        const float* skipped = skipping.getReadPointer (std::min (channel, skippingChannels - 1));
        float* out = piece.getWritePointer (channel);
        if (sectionOut)
        {
            std::copy (skipped, skipped + numSamples, out);
            continue;
        }
        for (int i = 0; i < numSamples; ++i)
        {
            const float share = startShare + step * static_cast<float> (i);
            const float section = share * sectionGain;
            const float skip = (1.0f - share) * skippingGain;
            const float total = section + skip;
            // Dividing by the total cancels the later gain: with share 0.5 and gains 2 and 1, the
            // weights are 1 and 0.5 over 1.5. A zero total would divide by zero, so the skipped
            // signal is used.
            out[i] = total > 0.0f ? (section * out[i] + skip * skipped[i]) / total : skipped[i];
        }
    }
}
