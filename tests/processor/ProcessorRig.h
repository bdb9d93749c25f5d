#pragma once

#include "processor/GRIMHALDEAudioProcessor.h"
#include "processor/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

// A whole processor driven the way a host drives it: made by the plug-in's factory, given a bus
// layout and a rate, prepared, and fed with blocks. Parameters are set through the parameter tree
// with host notification, in their own ranges (dB, index, 0 or 1).
class ProcessorRig
{
public:
    explicit ProcessorRig (int inputChannels = 2, int outputChannels = 2)
        : numInputs (inputChannels),
          numOutputs (outputChannels)
    {
        owned = makeProcessorFromFactory();

        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numInputs));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numOutputs));
        layoutAccepted = owned != nullptr && owned->setBusesLayout (layout);
    }

    bool isUsable() const noexcept { return owned != nullptr && layoutAccepted; }
    GRIMHALDEAudioProcessor& processor() noexcept { return *owned; }
    int bufferChannels() const noexcept { return std::max (numInputs, numOutputs); }
    int inputChannels() const noexcept { return numInputs; }
    double rate() const noexcept { return sampleRate; }
    int blockSize() const noexcept { return preparedSize; }

    // Sets a parameter to a value in its own range, as a host or the editor does.
    void set (const juce::String& identifier, float plainValue)
    {
        auto* parameter = owned->getParameterTree().getParameter (identifier);
        if (parameter == nullptr)
        {
            ADD_FAILURE() << "no parameter " << identifier;
            return;
        }
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float get (const juce::String& identifier)
    {
        return owned->getParameterTree().getRawParameterValue (identifier)->load();
    }

    void prepare (double rate, int samplesPerBlock)
    {
        sampleRate = rate;
        preparedSize = samplesPerBlock;
        owned->setPlayConfigDetails (numInputs, numOutputs, rate, samplesPerBlock);
        owned->prepareToPlay (rate, samplesPerBlock);
    }

    // Runs a whole signal (one channel per input channel) through the processor in host blocks
    // of the given length (the prepared size when 0) and returns the host's output buffer.
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, int hostBlock = 0)
    {
        const int total = input.getNumSamples();
        const int step = hostBlock > 0 ? hostBlock : preparedSize;
        juce::AudioBuffer<float> output (bufferChannels(), total);
        output.clear();
        for (int channel = 0; channel < std::min (numInputs, input.getNumChannels()); ++channel)
            output.copyFrom (channel, 0, input, channel, 0, total);

        juce::MidiBuffer midi;
        for (int start = 0; start < total; start += step)
        {
            const int length = std::min (step, total - start);
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
            owned->processBlock (block, midi);
            midi.clear();
        }
        return output;
    }

private:
    std::unique_ptr<GRIMHALDEAudioProcessor> owned;
    int numInputs;
    int numOutputs;
    bool layoutAccepted = false;
    double sampleRate = 48000.0;
    int preparedSize = 512;
};

namespace rig
{
constexpr double pi = 3.14159265358979323846;

// Gain of the road with the pedals, amplifier, cabinet and effects out of it: the cabinet stage's
// trim without a response and without the amplifier (-6.5 dB) and the output stage's offset
// (+4.542 dB).
constexpr float linearRoadOffsetDb = -6.5f + 4.542f;

inline float dbToGain (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

inline juce::AudioBuffer<float> sine (int channels, int samples, double rate, double frequency, float amplitude)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (channel,
                              i,
                              amplitude
                                  * static_cast<float> (std::sin (2.0 * pi * frequency * i / rate + 0.7 * channel)));
    return buffer;
}

// A guitar-like line: plucked notes with a sharp attack, a few decaying harmonics and a touch of
// pick noise, one note every `noteSeconds`; the second channel is the same line slightly detuned.
inline juce::AudioBuffer<float>
pluckedNotes (int channels, int samples, double rate, float peak = 0.3f, double noteSeconds = 0.25)
{
    static constexpr double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63, 220.0, 164.81 };
    juce::AudioBuffer<float> buffer (channels, samples);
    buffer.clear();
    std::minstd_rand noise (7);
    std::uniform_real_distribution<float> pick (-1.0f, 1.0f);
    const int noteLength = std::max (1, static_cast<int> (noteSeconds * rate));

    for (int channel = 0; channel < channels; ++channel)
    {
        for (int i = 0; i < samples; ++i)
        {
            const int note = i / noteLength;
            const double t = (i - note * noteLength) / rate;
            const double f = notes[note % 8] * (1.0 + 0.002 * channel);
            double value = 0.0;
            for (int harmonic = 1; harmonic <= 6; ++harmonic)
                value += std::sin (2.0 * pi * f * harmonic * t) * std::exp (-t * (3.0 + 2.5 * harmonic)) / harmonic;
            value += t < 0.003 ? 0.3 * pick (noise) : 0.0;
            buffer.setSample (channel, i, static_cast<float> (peak * 0.6 * value));
        }
    }
    return buffer;
}

inline bool isSubnormal (float value)
{
    return std::fpclassify (value) == FP_SUBNORMAL;
}

// Index of the first sample that is not finite or is subnormal, as channel * samples + sample,
// or -1 when every sample is a normal number or zero.
inline long firstBadSample (const juce::AudioBuffer<float>& buffer, int channels)
{
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float value = buffer.getSample (channel, i);
            if (!std::isfinite (value) || isSubnormal (value))
                return static_cast<long> (channel) * buffer.getNumSamples() + i;
        }
    return -1;
}

inline float rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    return buffer.getRMSLevel (channel, start, length);
}

// The largest difference between neighbouring samples of channel 0 from start to end: a click
// shows as a step far above what the signal's own slope gives.
inline float largestStep (const juce::AudioBuffer<float>& buffer, int start, int end)
{
    float largest = 0.0f;
    for (int i = std::max (1, start); i < end; ++i)
        largest = std::max (largest, std::abs (buffer.getSample (0, i) - buffer.getSample (0, i - 1)));
    return largest;
}

// Largest difference between output and input times a gain, over a range.
inline float largestError (const juce::AudioBuffer<float>& output,
                           const juce::AudioBuffer<float>& input,
                           int outputChannel,
                           int inputChannel,
                           float gain,
                           int start,
                           int length)
{
    float worst = 0.0f;
    for (int i = start; i < start + length; ++i)
        worst =
            std::max (worst, std::abs (output.getSample (outputChannel, i) - gain * input.getSample (inputChannel, i)));
    return worst;
}

// Pedals, amplifier, cabinet, effects, transposition and noise gate out of the road: what is
// left is a plain gain.
inline void makeRoadLinear (ProcessorRig& rig)
{
    rig.set ("ampbypass", 1.0f);
    rig.set ("irenable", 0.0f);
    rig.set ("gatebypass", 1.0f);
    rig.set ("transposeon", 0.0f);
    for (const char* pedalSwitch : { "p1On", "p2On", "p3On", "p4On", "p5On", "p6On", "p7On" })
        rig.set (pedalSwitch, 0.0f);
    for (const char* effectSwitch : { "fx1On", "fx2On", "fx3On" })
        rig.set (effectSwitch, 0.0f);
}

// Every section of the road in use: four pedals in the chain, the amplifier with one model per
// channel, a cabinet, echo, chamber with shimmer, contour equaliser and transposition.
inline void switchEverySectionOn (ProcessorRig& rig)
{
    // Slots 1 to 4: Scream, Snarl, OD-X, Swole.
    rig.set ("pedalChain", static_cast<float> (1 + 2 * 16 + 6 * 256 + 7 * 4096));
    for (const char* pedalSwitch : { "p1On", "p2On", "p6On", "p7On" })
        rig.set (pedalSwitch, 1.0f);
    rig.set ("p1Drive", 0.7f);
    rig.set ("p2Dist", 0.6f);
    rig.set ("p6Drive", 0.5f);
    rig.set ("p7Sustain", 0.6f);
    rig.set ("pedalbypass", 0.0f);
    rig.set ("ampbypass", 0.0f);
    rig.set ("bypass", 0.0f);
    rig.set ("fxbypass", 0.0f);
    rig.set ("gatebypass", 0.0f);
    rig.set ("stereo", 1.0f);
    rig.set ("ampProfile", 4.0f);
    rig.set ("pre", 3.0f);
    rig.set ("irenable", 1.0f);
    rig.set ("irChoice", 2.0f);
    rig.set ("fx1On", 1.0f);
    rig.set ("fx1Time", 0.3f);
    rig.set ("fx1Feedback", 0.6f);
    rig.set ("fx1Mix", 0.4f);
    rig.set ("fx2On", 1.0f);
    rig.set ("fx2Blend", 0.5f);
    rig.set ("fx2Decay", 0.7f);
    rig.set ("fx2Type", 2.0f);
    rig.set ("fx2Shimmer", 1.0f);
    rig.set ("fx3On", 1.0f);
    rig.set ("fx3b125", 3.0f);
    rig.set ("fx3b2k", -4.0f);
    rig.set ("fx3b8k", 2.0f);
    rig.set ("transposeon", 1.0f);
    rig.set ("transpose", -5.0f);
}
} // namespace rig
