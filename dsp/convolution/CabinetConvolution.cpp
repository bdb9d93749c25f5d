/*
 * Holds a cabinet's impulse response at its recorded rate and turns it into one running
 * convolution per channel at the host's rate. A new response only replaces the stored original and
 * clears the prepared flag; prepare then resamples it, sets its level and loads both convolvers.
 * Until that has happened, process leaves the audio as it came, so each change of response must be
 * followed by prepare.
 */
#include "dsp/convolution/CabinetConvolution.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace morvak::dsp
{
namespace
{
// The response at another rate, through the framework's resampling source at the ratio of the
// two rates, rounded to whole samples.
juce::AudioBuffer<float> resampled (const juce::AudioBuffer<float>& response, double fromRate, double toRate)
{
    if (fromRate == toRate)
        return response;

    // Input samples consumed per output sample: from 96000 to 48000 the ratio is 2, so 4800
    // samples become 2400.
    const double ratio = fromRate / toRate;
    juce::AudioBuffer<float> source = response;
    // The source reads this local copy without owning it, so the copy must be declared first and
    // outlive it.
    juce::MemoryAudioSource memorySource (source, false);
    juce::ResamplingAudioSource resampler (&memorySource, false, response.getNumChannels());

    // At least one sample remains, however short the response or steep the reduction.
    const int length = juce::roundToInt (std::max (1.0, response.getNumSamples() / ratio));
    resampler.setResamplingRatio (ratio);
    resampler.prepareToPlay (length, fromRate);

    juce::AudioBuffer<float> result (response.getNumChannels(), length);
    resampler.getNextAudioBlock ({ &result, 0, result.getNumSamples() });
    return result;
}

// Scales every channel alike so that the channel with the most energy has an energy of 1/64
// (a near-silent response is left as it is). The sums run in single precision, sample by sample.
void normalise (juce::AudioBuffer<float>& response)
{
    const int length = response.getNumSamples();
    float loudest = 0.0f;
    for (int channel = 0; channel < response.getNumChannels(); ++channel)
    {
        const float* samples = response.getReadPointer (channel);
        loudest = std::max (loudest,
                            std::accumulate (samples, samples + length, 0.0f, [] (float sum, float x) { return sum + x * x; }));
    }

    // An energy of 4 gives 0.125 / 2 = 0.0625, and 4 * 0.0625^2 is 1/64. The threshold also keeps
    // silence from dividing by zero.
    const float factor = loudest < 1e-8f ? 1.0f : 0.125f / std::sqrt (loudest);
    for (int channel = 0; channel < response.getNumChannels(); ++channel)
        juce::FloatVectorOperations::multiply (response.getWritePointer (channel), factor, length);
}
} // namespace

void CabinetConvolution::setResponse (juce::AudioBuffer<float> response, double rate, Level level)
{
    const int channelCount = std::clamp (response.getNumChannels(), 0, 2);
    if (channelCount == 0 || response.getNumSamples() == 0)
    {
        // Nothing to convolve with: a unit impulse passes the signal on.
        response.setSize (1, 1);
        response.setSample (0, 0, 1.0f);
    }
    else if (response.getNumChannels() > channelCount)
    {
        // Keeps the samples of the first two channels and drops the rest.
        response.setSize (channelCount, response.getNumSamples(), true);
    }

    original = std::move (response);
    originalRate = rate;
    responseLevel = level;
    isPrepared = false;
}

bool CabinetConvolution::setResponseFromAudioData (const void* data, size_t size, Level level)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // The stream reads the caller's memory without copying it; the data is needed only until this
    // call returns.
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (data, size, false)));
    if (reader == nullptr)
        return false;

    juce::AudioBuffer<float> response (juce::jlimit (1, 2, static_cast<int> (reader->numChannels)),
                                       static_cast<int> (reader->lengthInSamples));
    reader->read (response.getArrayOfWritePointers(), response.getNumChannels(), 0, response.getNumSamples());
    setResponse (std::move (response), reader->sampleRate, level);
    return true;
}

void CabinetConvolution::prepare (double sampleRate)
{
    if (original.getNumSamples() == 0)
        return;

    // Starts from the original each time, so repeated rate changes do not add up resampling
    // losses.
    prepared = resampled (original, originalRate, sampleRate);
    if (responseLevel == Level::normalised)
        normalise (prepared);
    else
        prepared.applyGain (static_cast<float> (originalRate / sampleRate));

    for (int channel = 0; channel < 2; ++channel)
    {
        // With a mono response the index stays 0 for both channels.
        const int source = std::min (channel, prepared.getNumChannels() - 1);
        channels[static_cast<size_t> (channel)].setResponse (prepared.getReadPointer (source),
                                                             prepared.getNumSamples());
    }
    isPrepared = true;
}

void CabinetConvolution::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (!isPrepared)
        return;

    auto& block = context.getOutputBlock();
    const auto& input = context.getInputBlock();
    // Channels past the second are left untouched; with a mono block the second convolver's state
    // stands still.
    const auto count = std::min<size_t> (block.getNumChannels(), 2);
    const int numSamples = static_cast<int> (block.getNumSamples());
    for (size_t channel = 0; channel < count; ++channel)
        channels[channel].process (input.getChannelPointer (channel), block.getChannelPointer (channel), numSamples);
}

int CabinetConvolution::getCurrentIRSize() const noexcept
{
    // After setResponse the old prepared buffer still exists, so the flag decides, not its length.
    return isPrepared ? prepared.getNumSamples() : 0;
}
} // namespace morvak::dsp
