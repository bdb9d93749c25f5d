/*
 * Compares JUCE's Oversampling with HalfBandOversampler on the same noise. Each benchmark builds
 * its oversampler from the range argument and passes it to runOversampler, a template that needs
 * initProcessing, processSamplesUp and processSamplesDown. The signal is not altered between the
 * two conversions, so the counters show oversampling plus the copy of each block.
 */
#include "dsp/blocks/HalfBandOversampler.h"

#include <benchmark/benchmark.h>

#include <juce_dsp/juce_dsp.h>

#include <chrono>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;

// Up and down of one 128-sample stereo block of noise, as a drive pedal does it.
template <typename Oversampler>
void runOversampler (benchmark::State& state, Oversampler& oversampler)
{
    oversampler.initProcessing (blockSize);

    juce::AudioBuffer<float> source (2, blockSize * 64);
    juce::Random random (1);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < source.getNumSamples(); ++i)
            source.setSample (channel, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));

    juce::AudioBuffer<float> buffer (2, blockSize);
    int position = 0;
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        buffer.copyFrom (0, 0, source, 0, position, blockSize);
        buffer.copyFrom (1, 0, source, 1, position, blockSize);
        // The block only refers to buffer's samples, so processSamplesDown writes its result back
        // into buffer.
        juce::dsp::AudioBlock<float> block (buffer);
        auto up = oversampler.processSamplesUp (block);
        benchmark::DoNotOptimize (up.getChannelPointer (0));
        oversampler.processSamplesDown (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        // The source is 64 whole blocks long, so position returns to exactly 0 and a copy never
        // runs past the end.
        position = (position + blockSize) % source.getNumSamples();
    }

    // Per host-rate stereo sample frame, and as the share of one core that 48 kHz audio takes.
    const auto elapsed = std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
    const auto nanosecondsPerSample = elapsed / ((double) state.iterations() * blockSize);
    state.counters["ns_per_sample"] = nanosecondsPerSample;
    // Nanoseconds per second of audio, divided by 1e9 and times 100, give the factor 1e-7: 100 ns
    // per sample is 0.48 percent.
    state.counters["core_percent_at_48k"] = nanosecondsPerSample * sampleRate * 1.0e-7;
}

void JuceOversampling (benchmark::State& state)
{
    // JUCE takes the number of doubling stages, so arguments 2 and 3 mean 4 and 8 times
    // oversampling.
    juce::dsp::Oversampling<float> oversampler (
        2, (std::size_t) state.range (0), juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    runOversampler (state, oversampler);
}

void HalfBandOversampling (benchmark::State& state)
{
    morvak::dsp::HalfBandOversampler oversampler ((int) state.range (0));
    runOversampler (state, oversampler);
}
} // namespace

BENCHMARK (JuceOversampling)->Arg (2)->Arg (3);
BENCHMARK (HalfBandOversampling)->Arg (2)->Arg (3);
