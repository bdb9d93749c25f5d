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
juce::AudioBuffer<float> guitarLine(double rate)
{
    static constexpr double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63, 220.0, 164.81 };
    const int length = static_cast<int>(2 * rate) / blockSize * blockSize;
    const int noteLength = static_cast<int>(0.25 * rate);
    juce::AudioBuffer<float> line(2, length);
    std::minstd_rand noise(7);
    std::uniform_real_distribution<float> pick(-1.0f, 1.0f);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
        {
            const int note = i / noteLength;
            const double t = (i - note * noteLength) / rate;
            double value = t < 0.003 ? 0.3 * pick(noise) : 0.0;
            for (int harmonic = 1; harmonic <= 6; ++harmonic)
                value += std::sin(2.0 * pi * notes[note % 8] * harmonic * t) * std::exp(-t * (3.0 + 2.5 * harmonic)) / harmonic;
            line.setSample(channel, i, static_cast<float>(0.18 * value));
        }
    return line;
}

void processWholeRoad(benchmark::State& state, double rate, RoadSetting setting)
{
    // The processor's timer, async update and loader thread want the framework's message manager.
    const juce::ScopedJuceInitialiser_GUI framework;
    std::unique_ptr<juce::AudioProcessor> created { createPluginFilter() };
    auto* processor = dynamic_cast<GRIMHALDEAudioProcessor*>(created.get());
    if (processor == nullptr)
    {
        state.SkipWithError("the factory made no GRIMHALDE processor");
        return;
    }

    if (setting == RoadSetting::everySectionOn)
        switchEverySectionOn(*processor);
    processor->setPlayConfigDetails(2, 2, rate, blockSize);
    processor->prepareToPlay(rate, blockSize);

    const auto line = guitarLine(rate);
    juce::AudioBuffer<float> block(2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    for (auto _ : state)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom(channel, 0, line, channel, position, blockSize);
        processor->processBlock(block, midi);
        benchmark::DoNotOptimize(block.getReadPointer(0));
        position = (position + blockSize) % line.getNumSamples();
    }

    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * blockSize / rate,
                                                    benchmark::Counter::kIsRate);
    processor->releaseResources();
}

void BM_ProcessorStartUp48k(benchmark::State& state) { processWholeRoad(state, 48000.0, RoadSetting::startUp); }
void BM_ProcessorStartUp44k1(benchmark::State& state) { processWholeRoad(state, 44100.0, RoadSetting::startUp); }
void BM_ProcessorEverySectionOn48k(benchmark::State& state) { processWholeRoad(state, 48000.0, RoadSetting::everySectionOn); }
void BM_ProcessorEverySectionOn44k1(benchmark::State& state) { processWholeRoad(state, 44100.0, RoadSetting::everySectionOn); }
} // namespace

BENCHMARK(BM_ProcessorStartUp48k)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ProcessorStartUp44k1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ProcessorEverySectionOn48k)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ProcessorEverySectionOn44k1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
