#pragma once

#include "dsp/convolution/PartitionedConvolver.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

namespace morvak::dsp
{
// A cabinet response convolving one or two channels with no added latency, at a cost per sample
// that does not depend on the host's block sizes.
//
// The response is kept at the rate it was recorded at; prepare brings it to the host's rate and
// level the way the framework's convolution does (its resampler, then either the framework's
// normalisation or the rate ratio as gain), so a response sounds the same as it did there.
//
// setResponse and prepare allocate and run while no piece is processed on this engine (or before
// it is handed to the audio thread); process allocates nothing and takes no lock.
class CabinetConvolution
{
public:
    enum class Level
    {
        asGiven,  // the rate ratio as gain, as a response keeps its loudness per second
        normalised // the loudest channel brought to an energy of 1/64
    };

    // Keeps a response of one or two channels (a mono one serves both) recorded at `rate`.
    void setResponse (juce::AudioBuffer<float> response, double rate, Level level);

    // Reads a response from audio file data in memory (both channels, its whole length); false
    // when the data cannot be read as audio, and the response in use stays.
    bool setResponseFromAudioData (const void* data, size_t size, Level level);

    // Builds the convolution for the host's rate and clears the state.
    void prepare (double sampleRate);

    // Convolves the block's channels (one or two) in place; nothing happens before prepare.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    // Length in samples of the response at the prepared rate, 0 before prepare.
    int getCurrentIRSize() const noexcept;

    // The response as prepare brought it to the host's rate and level (for tests and checks).
    const juce::AudioBuffer<float>& getPreparedResponse() const noexcept { return prepared; }

private:
    juce::AudioBuffer<float> original;
    double originalRate = 0.0;
    Level responseLevel = Level::asGiven;
    juce::AudioBuffer<float> prepared;
    std::array<PartitionedConvolver, 2> channels;
    bool isPrepared = false;
};
} // namespace morvak::dsp
