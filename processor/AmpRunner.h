#pragma once

#include "processor/AmpWindowManager.h"
#include "processor/ModelResampler.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// The amplifier section of one piece: runs the model of the profile in use from the current
// window, on the mono sum or one instance per channel, and during a change of profile also the
// incoming window's model, mixed along a raised-cosine crossfade. Each model runs at 48 kHz
// through its own resampler.
//
// prepare and release run while no piece is processed; processAmpSection runs on the audio thread
// and neither allocates nor locks.
class AmpRunner
{
public:
    explicit AmpRunner (AmpWindowManager& windows);

    // Sizes the resamplers, the work buffers (for pieces of up to max(blockSize, 65536) samples)
    // and the crossfade for this rate.
    void prepare (double sampleRate, int blockSize);

    // Frees the work buffers and the crossfade table; the resamplers stay prepared.
    void release();

    // The amplifier's delay in host samples, for the host's latency report (0 at 48 kHz).
    int getLatencySamples() const noexcept;

    // The crossfade between two profiles runs over this many samples, along this many + 1 points.
    int getCrossfadeLength() const noexcept { return crossfadeLength; }

    // Runs the section on the first n samples of the piece in place. processedChannels: the input
    // channels the piece carries (1 or 2); stereoMainBuses: both main buses carry at least two
    // channels. Returns true when the section ran on the mono sum: every channel of the piece then
    // carries it, and the stages after the amplifier may process channel 0 alone.
    bool processAmpSection (juce::AudioBuffer<float>& piece,
                            int numSamples,
                            int processedChannels,
                            bool stereoMainBuses) noexcept;

private:
    struct Crossfade
    {
        bool active;
        int start;
        int step;
    };

    void prepareModelResamplers (double hostRate, int blockSize);
    bool processAmpChannel (
        const float* source, float* output, int numSamples, int modelChannel, const Crossfade& crossfade) noexcept;
    bool runWindowSlot (const AmpModelWindow* window,
                        int profile,
                        const float* source,
                        int numSamples,
                        int modelChannel,
                        float* work,
                        ModelResampler& resampler) noexcept;

    std::array<ModelResampler, 2>& currentResamplers() noexcept { return resamplers[currentRole]; }
    std::array<ModelResampler, 2>& incomingResamplers() noexcept { return resamplers[1 - currentRole]; }

    AmpWindowManager& windows;

    // Two pairs (left and right model channel): the current window's and the incoming window's.
    // At the end of a crossfade the pairs change roles, so the models that go on running keep
    // their converters' state.
    std::array<std::array<ModelResampler, 2>, 2> resamplers;
    size_t currentRole = 0;

    juce::AudioBuffer<float> monoBuffer;
    juce::AudioBuffer<float> currentWork;
    juce::AudioBuffer<float> incomingWork;

    std::vector<float> crossfadeTable; // crossfadeLength + 1 points rising from 0 to 1
    int crossfadeLength = 64;
};
