/*
 * Times one pedal at a time on stereo noise at 48 kHz. Each benchmark names a pedal type and a
 * lambda that sets its controls; runPedal builds the pedal, warms it up with untimed blocks, then
 * measures copying, configuring and processing block by block. The counters are worked out from
 * wall-clock time over the whole loop.
 */
#include "dsp/pedals/PedalBoardDsp.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace morvak::dsp;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;

// Each pedal fully on and fully wet with its knobs half way and its main voicing, on noise.
template <typename Pedal, typename Configure>
void runPedal (benchmark::State& state, Configure configure)
{
    // A new pedal for each call: the library may call a benchmark several times to settle the
    // iteration count, and each call repeats the warm-up.
    auto pedal = std::make_unique<Pedal>();
    pedal->prepare (sampleRate, blockSize);
    pedal->setEnabled (true);

    juce::AudioBuffer<float> source (2, blockSize * 64);
    juce::Random random (1);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < source.getNumSamples(); ++i)
            source.setSample (channel, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));

    juce::AudioBuffer<float> block (2, blockSize);
    int position = 0;

    // Past the fade-in, so the measured blocks are the steady state.
    for (int i = 0; i < 64; ++i)
    {
        // Controls are set again before every block, here and in the timed loop, so the measured
        // time includes an update with unchanged values.
        configure (*pedal);
        // The warm-up repeats the first source block 64 times, 8192 samples or about 0.17 s.
        block.copyFrom (0, 0, source, 0, 0, blockSize);
        block.copyFrom (1, 0, source, 1, 0, blockSize);
        pedal->processBlock (block);
    }

    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        block.copyFrom (0, 0, source, 0, position, blockSize);
        block.copyFrom (1, 0, source, 1, position, blockSize);
        configure (*pedal);
        pedal->processBlock (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        // 64 blocks of 128 samples make 8192, so the position wraps to 0 after the last whole
        // block.
        position = (position + blockSize) % source.getNumSamples();
    }

    // Per host-rate stereo sample frame, and as the share of one core that 48 kHz audio takes.
    const auto elapsed = std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
    // Divides by frames, not by single channel samples: a block counts as 128 although it holds
    // 256 values.
    const auto nanosecondsPerSample = elapsed / ((double) state.iterations() * blockSize);
    state.counters["ns_per_sample"] = nanosecondsPerSample;
    // The factor turns nanoseconds per second of audio into percent: 200 ns per frame times 48000
    // is 9.6 ms per second, or 0.96 percent.
    state.counters["core_percent_at_48k"] = nanosecondsPerSample * sampleRate * 1.0e-7;
}

void Scream (benchmark::State& state)
{
    runPedal<PedalScream> (state, [] (PedalScream& p) { p.update (0.5f, 0.5f, 0.5f, 1.0f, true); });
}

void Snarl (benchmark::State& state)
{
    runPedal<PedalSnarl> (state, [] (PedalSnarl& p) { p.update (0.5f, 0.5f, 0.5f, 1.0f, false); });
}

// Differs from Snarl only in the last argument, so the two results compare the pedal's two
// voicings.
void SnarlOrange (benchmark::State& state)
{
    runPedal<PedalSnarl> (state, [] (PedalSnarl& p) { p.update (0.5f, 0.5f, 0.5f, 1.0f, true); });
}

void Hyper (benchmark::State& state)
{
    runPedal<PedalHyper> (state, [] (PedalHyper& p) { p.update (0.5f, 0.5f, 0.5f, 1.0f, false); });
}

void Chaos (benchmark::State& state)
{
    runPedal<PedalChaos> (state, [] (PedalChaos& p) { p.update (0.5f, 0.5f, 0.5f, 0.5f, 1.0f, true); });
}

void Merciless (benchmark::State& state)
{
    runPedal<PedalMerciless> (state, [] (PedalMerciless& p) { p.update (0.5f, 0.5f, 0.5f); });
}

void Odx (benchmark::State& state)
{
    runPedal<PedalOdx> (state, [] (PedalOdx& p) { p.update (0.5f, 0.5f, 0.5f, 0.5f, true); });
}

void Swole (benchmark::State& state)
{
    // This pedal is set through separate setters; sustainGainFor and levelFor first turn the
    // half-way knob positions into the values that the setters take.
    runPedal<PedalSwole> (state,
                          [] (PedalSwole& p)
                          {
                              p.setSustainGain (PedalSwole::sustainGainFor (0.5f));
                              p.setCrunch (true);
                              p.updateFilter (0.5f, false);
                              p.setLevel (PedalSwole::levelFor (0.5f, true, false));
                              p.setMix (1.0f);
                          });
}
} // namespace

BENCHMARK (Scream);
BENCHMARK (Snarl);
BENCHMARK (SnarlOrange);
BENCHMARK (Hyper);
BENCHMARK (Chaos);
BENCHMARK (Merciless);
BENCHMARK (Odx);
BENCHMARK (Swole);
