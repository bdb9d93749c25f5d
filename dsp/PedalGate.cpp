/*
 * Gates the pedal board by the level of its input. computeGains follows that level, turns it into
 * an open or closed target with hysteresis and a hold, and smooths the target into one stored gain
 * per sample; applyGains multiplies these into the board's output. The follower, hold and gain
 * carry over between pieces, so consecutive pieces join without a step, and prepare must run first
 * because it sizes the gain store.
 */
#include "dsp/PedalGate.h"

#include "dsp/blocks/DenormalGuard.h"
#include "dsp/pedals/PedalBoardDsp.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{

void PedalGate::prepare (double newSampleRate, int maximumBlockSize)
{
    const auto rate = static_cast<float> (newSampleRate);
    sampleRate = rate;
    // Must be set before setAttackRelease, which derives its coefficients from this rate.
    timing.sampleRate = rate;
    setAttackRelease (0.8f, 40.0f);
    // One-pole coefficients: after the time constant, 72 samples for 1.5 ms at 48 kHz, about 37%
    // of the distance to the target remains.
    openingCoefficient = std::exp (-1.0f / (rate * 0.0015f));
    closingCoefficient = std::exp (-1.0f / (rate * 0.11f));
    holdLength = static_cast<int> (rate * 0.05f);
    gains.assign (static_cast<std::size_t> (std::max (1, maximumBlockSize)), 1.0f);
    envelope = 0.0f;
    gain = 1.0f;
    openState = 1.0f;
    holdCounter = 0;
}

float PedalGate::setAttackRelease (float attackMs, float releaseMs)
{
    // The 0.01 ms floor keeps a zero or negative time from dividing by zero or giving a
    // coefficient above 1.
    const auto coefficient = [this] (float ms)
    { return std::exp (-1.0f / (std::max (ms, 0.01f) * 0.001f * timing.sampleRate)); };
    timing.attackCoefficient = coefficient (attackMs);
    timing.releaseCoefficient = coefficient (releaseMs);
    return timing.releaseCoefficient;
}

void PedalGate::setThresholdDecibels (float gateDecibels)
{
    // At -40 dB the gate opens above 0.01 and may close below 0.004; between the two it keeps its
    // state, so a level hovering near one threshold doesn't make it chatter.
    openThreshold = std::pow (10.0f, std::clamp (gateDecibels, -100.0f, 0.0f) / 20.0f);
    closeThreshold = 0.4f * openThreshold;
}

void PedalGate::computeGains (const juce::AudioBuffer<float>& input, int numSamples)
{
    const int n = std::min (numSamples, static_cast<int> (gains.size()));
    if (n <= 0)
        return;

    if (!active)
    {
        for (int i = 0; i < n; ++i)
        {
            gain = 1.0f + (gain - 1.0f) * openingCoefficient;
            gains[static_cast<std::size_t> (i)] = gain;
        }
        openState = 1.0f;
        holdCounter = 0;
        return;
    }

    const int channels = input.getNumChannels();
    // Samples past the input's end count as silence, so the gains still cover all n samples.
    const int readable = std::min (n, input.getNumSamples());
    const float* first = channels > 0 ? input.getReadPointer (0) : nullptr;
    const float* second = channels > 1 ? input.getReadPointer (1) : nullptr;

    for (int i = 0; i < n; ++i)
    {
        float level = 0.0f;
        if (i < readable)
        {
            if (first != nullptr)
                level = std::abs (first[i]);
            if (second != nullptr)
                level = std::max (level, std::abs (second[i]));
        }

        const float follow = envelope < level ? timing.attackCoefficient : timing.releaseCoefficient;
        envelope = flushTiny (level + (envelope - level) * follow);

        // The hold is refilled on each sample above the opening threshold and counts down only
        // below it, so closing needs both an expired hold (2400 samples at 48 kHz) and a level
        // under the lower threshold.
        if (envelope > openThreshold)
        {
            openState = 1.0f;
            holdCounter = holdLength;
        }
        else if (holdCounter > 0)
        {
            --holdCounter;
        }
        else if (envelope < closeThreshold)
        {
            openState = 0.0f;
        }

        const float smoothing = openState > gain ? openingCoefficient : closingCoefficient;
        gain = flushTiny (openState + (gain - openState) * smoothing);
        gains[static_cast<std::size_t> (i)] = gain;
    }
}

void PedalGate::applyGains (juce::AudioBuffer<float>& output, int numSamples) const
{
    if (static_cast<int> (gains.size()) < numSamples)
        return;

    const int n = std::min (numSamples, output.getNumSamples());
    for (int channel = 0; channel < output.getNumChannels(); ++channel)
    {
        float* samples = output.getWritePointer (channel);
        for (int i = 0; i < n; ++i)
            samples[i] *= gains[static_cast<std::size_t> (i)];
    }
}

void PedalGate::process (juce::AudioBuffer<float>& piece, PedalBoardDsp& board)
{
    const int numSamples = piece.getNumSamples();
    // The board overwrites the piece in place, so its input level has to be measured first.
    computeGains (piece, numSamples);
    board.process (piece);
    applyGains (piece, numSamples);
}

} // namespace morvak::dsp
