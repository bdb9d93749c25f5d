#include "processor/AmpRunner.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
// The shared example model, which has the shape of the product's amplifier models, served under
// every profile's file name.
ModelResourceOpener exampleModelForEveryProfile (const std::string& text)
{
    return [text] (const juce::String&) -> std::unique_ptr<juce::InputStream>
    { return std::make_unique<juce::MemoryInputStream> (text.data(), text.size(), false); };
}

// One block through the amplifier section: at 48 kHz the model runs on the block itself, at
// 44.1 kHz through the converters to and from 48 kHz. Mono runs one model on the mono sum, stereo
// one per channel. "realtime" is the seconds of audio processed per second of one core.
void AmpRunnerBlock (benchmark::State& state)
{
    const auto sampleRate = static_cast<double> (state.range (0));
    const auto blockSize = static_cast<int> (state.range (1));
    const bool stereo = state.range (2) != 0;

    const juce::File file (juce::String (GRIMHALDE_SHARED_TESTDATA) + "/nam/a2_nano3.nam");
    if (!file.existsAsFile())
    {
        state.SkipWithError ("a2_nano3.nam not found in the shared test data");
        return;
    }
    const auto text = file.loadFileAsString().toStdString();

    juce::CriticalSection retireLock;
    AmpWindowManager windows (retireLock, nullptr, exampleModelForEveryProfile (text));
    AmpRunner runner (windows);
    if (!windows.prepare (sampleRate, blockSize, 5, stereo))
    {
        state.SkipWithError ("the example model did not load");
        return;
    }
    runner.prepare (sampleRate, blockSize);

    juce::AudioBuffer<float> input (2, blockSize);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (
                channel, i, 0.4f * std::sin (0.03f * static_cast<float> (i) + static_cast<float> (channel)));
    juce::AudioBuffer<float> piece (2, blockSize);

    for (auto _ : state)
    {
        piece.makeCopyOf (input, true);
        windows.updateAmpModelWindow (false, stereo);
        runner.processAmpSection (piece, blockSize, stereo ? 2 : 1, stereo);
        benchmark::DoNotOptimize (piece.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    const auto seconds = static_cast<double> (state.iterations()) * blockSize / sampleRate;
    state.counters["realtime"] = benchmark::Counter (seconds, benchmark::Counter::kIsRate);
}

BENCHMARK (AmpRunnerBlock)
    ->ArgNames ({ "rate", "block", "stereo" })
    ->ArgsProduct ({ { 48000, 44100 }, { 64, 512 }, { 0, 1 } });
} // namespace
