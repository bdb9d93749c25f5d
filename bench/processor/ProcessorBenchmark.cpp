#include "processor/GRIMHALDEAudioProcessor.h"
#include "support/EverySectionOn.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

// The whole processor as a host runs it: stereo, 128-sample blocks, at 48 kHz (the amplifier
// models' own rate) and 44.1 kHz (through the resamplers). The counter "x_realtime" is the audio
// time processed per second of processing: the real-time factor on one core.
namespace
{
using bench_settings::switchEverySectionOn;
constexpr int blockSize = 128;
constexpr double pi = 3.14159265358979323846;

enum class RoadSetting
{
    startUp,
    everySectionOn
};

// Two seconds of plucked notes, played round and round.
juce::AudioBuffer<float> guitarLine (double rate)
{
    static constexpr double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63, 220.0, 164.81 };
    const int length = static_cast<int> (2 * rate) / blockSize * blockSize;
    const int noteLength = static_cast<int> (0.25 * rate);
    juce::AudioBuffer<float> line (2, length);
    std::minstd_rand noise (7);
    std::uniform_real_distribution<float> pick (-1.0f, 1.0f);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
        {
            const int note = i / noteLength;
            const double t = (i - note * noteLength) / rate;
            double value = t < 0.003 ? 0.3 * pick (noise) : 0.0;
            for (int harmonic = 1; harmonic <= 6; ++harmonic)
                value += std::sin (2.0 * pi * notes[note % 8] * harmonic * t) * std::exp (-t * (3.0 + 2.5 * harmonic))
                         / harmonic;
            line.setSample (channel, i, static_cast<float> (0.18 * value));
        }
    return line;
}

// What is played: the guitar line round and round, or one loud chord and then digital silence
// (every tail decaying towards the smallest numbers).
enum class Playing
{
    guitarLine,
    silenceAfterChord
};

struct RoadRun
{
    double rate = 48000.0;
    RoadSetting setting = RoadSetting::everySectionOn;
    int preparedBlock = blockSize;
    int deliveredBlock = blockSize;
    Playing playing = Playing::guitarLine;
    // The instance is a fresh one given the settings' saved state, as a host restores a session.
    bool restoredFromState = false;
};

std::unique_ptr<GRIMHALDEAudioProcessor> makeProcessor (RoadSetting setting)
{
    std::unique_ptr<juce::AudioProcessor> created { createPluginFilter() };
    std::unique_ptr<GRIMHALDEAudioProcessor> processor (dynamic_cast<GRIMHALDEAudioProcessor*> (created.get()));
    if (processor != nullptr)
        created.release();
    if (processor != nullptr && setting == RoadSetting::everySectionOn)
        switchEverySectionOn (*processor);
    return processor;
}

void processWholeRoad (benchmark::State& state, RoadRun run)
{
    // The processor's timer, async update and loader thread want the framework's message manager.
    const juce::ScopedJuceInitialiser_GUI framework;
    auto processor = makeProcessor (run.setting);
    if (processor == nullptr)
    {
        state.SkipWithError ("the factory made no GRIMHALDE processor");
        return;
    }

    if (run.restoredFromState)
    {
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        processor = makeProcessor (RoadSetting::startUp);
        processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    }

    const double rate = run.rate;
    const int delivered = run.deliveredBlock;
    processor->setPlayConfigDetails (2, 2, rate, run.preparedBlock);
    processor->prepareToPlay (rate, run.preparedBlock);

    auto line = guitarLine (rate);
    if (run.playing == Playing::silenceAfterChord)
    {
        // Two seconds of the loud line, then silence from the benchmark's first block on.
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        for (int start = 0; start + blockSize <= line.getNumSamples(); start += blockSize)
        {
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, line, channel, start, blockSize);
            block.applyGain (4.0f);
            processor->processBlock (block, midi);
        }
        line.clear();
    }

    const int length = line.getNumSamples() / delivered * delivered;
    juce::AudioBuffer<float> block (2, delivered);
    juce::MidiBuffer midi;
    int position = 0;

    for (auto _ : state)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, line, channel, position, delivered);
        processor->processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        position = (position + delivered) % length;
    }

    state.counters["x_realtime"] =
        benchmark::Counter (static_cast<double> (state.iterations()) * delivered / rate, benchmark::Counter::kIsRate);
    processor->releaseResources();
}

void BM_ProcessorStartUp48k (benchmark::State& state)
{
    processWholeRoad (state, { 48000.0, RoadSetting::startUp });
}
void BM_ProcessorStartUp44k1 (benchmark::State& state)
{
    processWholeRoad (state, { 44100.0, RoadSetting::startUp });
}
void BM_ProcessorEverySectionOn48k (benchmark::State& state)
{
    processWholeRoad (state, { 48000.0 });
}
void BM_ProcessorEverySectionOn44k1 (benchmark::State& state)
{
    processWholeRoad (state, { 44100.0 });
}

// Every section on, stereo, at a block size prepared and delivered alike (range(1)), or prepared
// at range(1) and delivered at range(2); range(0) is the rate in Hz.
void BM_ProcessorEverySectionOnBlocks (benchmark::State& state)
{
    RoadRun run;
    run.rate = static_cast<double> (state.range (0));
    run.preparedBlock = static_cast<int> (state.range (1));
    run.deliveredBlock = static_cast<int> (state.range (2));
    processWholeRoad (state, run);
}

void BM_ProcessorSilenceAfterAChord44k1 (benchmark::State& state)
{
    RoadRun run;
    run.rate = 44100.0;
    run.playing = Playing::silenceAfterChord;
    processWholeRoad (state, run);
}

void BM_ProcessorRestoredFromState44k1 (benchmark::State& state)
{
    RoadRun run;
    run.rate = 44100.0;
    run.restoredFromState = true;
    processWholeRoad (state, run);
}
} // namespace

BENCHMARK (BM_ProcessorStartUp48k)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (BM_ProcessorStartUp44k1)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (BM_ProcessorEverySectionOn48k)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (BM_ProcessorEverySectionOn44k1)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (BM_ProcessorEverySectionOnBlocks)
    ->ArgNames ({ "rate", "prepared", "delivered" })
    ->Apply (
        [] (benchmark::internal::Benchmark* rows)
        {
            for (const int rate : { 44100, 96000 })
            {
                for (const int size : { 16, 32, 128, 512, 2048 })
                    rows->Args ({ rate, size, size });
                rows->Args ({ rate, 1, 1 });
                rows->Args ({ rate, 512, 1 });
            }
        })
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (1.0);
BENCHMARK (BM_ProcessorSilenceAfterAChord44k1)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (BM_ProcessorRestoredFromState44k1)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
