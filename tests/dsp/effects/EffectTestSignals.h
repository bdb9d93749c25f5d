/*
 * Fills JUCE buffers with sines or noise, and reads the level of a single frequency back out of
 * plain samples. The fillers overwrite every channel in full. They keep no state, so the caller
 * carries the sine's start position and the random generator from block to block.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <random>

// Signals and measurements shared by the effect tests.
namespace effect_test
{

inline constexpr double pi = 3.141592653589793;

inline void fillSine (
    juce::AudioBuffer<float>& buffer, double frequency, double sampleRate, double amplitude, long long startSample)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (
                c,
                i,
                static_cast<float> (
                    amplitude * std::sin (2.0 * pi * frequency * static_cast<double> (startSample + i) / sampleRate)));
}

inline void fillNoise (juce::AudioBuffer<float>& buffer, std::mt19937& random, float amplitude)
{
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    // The channels draw one after the other from the same generator, so left and right get
    // different noise.
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, distribution (random));
}

// Amplitude of the component at frequency in the samples (a single-bin DFT).
inline double toneAmplitude (const float* samples, int count, double frequency, double sampleRate)
{
    double re = 0.0;
    double im = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double phase = 2.0 * pi * frequency * i / sampleRate;
        re += samples[i] * std::cos (phase);
        im -= samples[i] * std::sin (phase);
    }
    // Over whole periods a sine of amplitude A gives a sum of magnitude A * count / 2, so the
    // factor 2 / count returns A.
    return 2.0 * std::sqrt (re * re + im * im) / count;
}

inline double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

} // namespace effect_test
