#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The gain ramp of every stage of the audio road: over a piece of n samples, sample i of each
// covered channel is multiplied by g0 + i (g1 - g0) / n, where g0 is the gain reached at the end
// of the previous piece. Returns g1, the gain
// the next piece starts from.
inline float
applyPieceRamp (juce::AudioBuffer<float>& piece, int channels, int numSamples, float startGain, float endGain)
{
    // A buffer flagged as clear holds silence: the ramp leaves it as it is.
    if (numSamples <= 0 || piece.hasBeenCleared())
        return endGain;

    const int covered = juce::jmin (channels, piece.getNumChannels());
    const float step = (endGain - startGain) / static_cast<float> (numSamples);

    for (int channel = 0; channel < covered; ++channel)
    {
        float* samples = piece.getWritePointer (channel);

        if (startGain == endGain)
        {
            if (endGain != 1.0f)
                juce::FloatVectorOperations::multiply (samples, endGain, numSamples);
            continue;
        }

        for (int i = 0; i < numSamples; ++i)
            samples[i] *= startGain + static_cast<float> (i) * step;
    }

    return endGain;
}
