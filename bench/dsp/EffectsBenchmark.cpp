/*
 * Times the echo, chamber, contour equaliser, effects rack and post-amp equaliser at 48 kHz. Most
 * benchmarks configure one processor and hand it, with a NoiseSource, to playBlocks, which fetches
 * a block, has it processed in place and sets the counters after the loop. The start functions
 * serve both the single-effect runs and the rack, so their settings match and the times can be
 * compared. BM_ContourEqCompensationUpdate runs its own loop without audio and sets no counters.
 */
#include "dsp/effects/FxRack.h"
#include "processor/PostAmpEqualiser.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace morvak::dsp;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;

// One second of stereo noise at a moderate level, played through in 128-sample blocks.
class NoiseSource
{
public:
    NoiseSource() : signal (2, static_cast<int> (sampleRate)), block (2, blockSize)
    {
        // The fixed seed gives the same noise on every run, so timings of two builds rest on equal
        // input.
        std::mt19937 random (1);
        std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
        // Both channels draw from one generator in turn, so left and right carry different noise.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                signal.setSample (c, i, noise (random));
    }

    // Refills the one work block from the stored signal, so a processor may overwrite it without
    // changing what later passes play. The returned reference is to the same buffer each time; its
    // content lasts until the next call.
    juce::AudioBuffer<float>& next()
    {
        // 48000 samples hold exactly 375 blocks, so the wrap comes at position 48000 and no sample
        // is left out.
        if (position + blockSize > signal.getNumSamples())
            position = 0;
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, signal, c, position, blockSize);
        position += blockSize;
        return block;
    }

private:
    juce::AudioBuffer<float> signal;
    juce::AudioBuffer<float> block;
    int position = 0;
};

// Call it after the timed loop, when state.iterations() holds the final count. One block is 128 /
// 48000 s, about 2.67 ms of audio, so a block processed in 10 microseconds gives a realtime_x of
// about 267.
void setCounters (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["realtime_x"] = benchmark::Counter (static_cast<double> (blockSize) / sampleRate,
                                                       benchmark::Counter::kIsIterationInvariantRate);
}

// Plays the source through, one block per measured iteration.
template <typename Process>
void playBlocks (benchmark::State& state, NoiseSource& source, Process process)
{
    for (auto _ : state)
    {
        // The copy into the work block is timed too, so each result includes this small constant
        // cost.
        auto& block = source.next();
        process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    setCounters (state);
}

void startEcho (EchoEffect& echo)
{
    echo.prepare (sampleRate, blockSize);
    echo.setEnabled (true);
    // 0.35 s is 16800 samples at 48 kHz.
    echo.setDelaySamples (0.35 * sampleRate);
    echo.setFeedback (0.5f / 0.99f);
    echo.setMix (0.32f); // a wet share of 0.4
    echo.setPingPong (true);
    echo.setStereo (true);
}

void startChamber (ChamberEffect& chamber, bool shimmer)
{
    chamber.prepare (sampleRate, blockSize);
    chamber.setShimmer (shimmer);
    chamber.chooseType (2);
    chamber.setDecaySeconds (1.6f);
    chamber.reset();
    chamber.setEnabled (true);
    chamber.setBlend (0.375f); // a wet share of 0.5
    chamber.setStereo (true);
}

void startContour (ContourEq& contour)
{
    contour.prepare (sampleRate);
    // Even bands get 4 and odd bands -3, so no band is left at zero gain.
    for (int b = 0; b < ContourEq::bandCount; ++b)
        contour.setBandGain (b, b % 2 == 0 ? 4.0f : -3.0f);
    contour.setEnabled (true);
}

void BM_Echo (benchmark::State& state)
{
    EchoEffect echo;
    startEcho (echo);
    NoiseSource source;
    playBlocks (state, source, [&echo] (auto& block) { echo.process (block); });
}
BENCHMARK (BM_Echo);

void BM_Chamber (benchmark::State& state)
{
    ChamberEffect chamber;
    startChamber (chamber, state.range (0) != 0);
    NoiseSource source;
    playBlocks (state, source, [&chamber] (auto& block) { chamber.process (block); });
}
BENCHMARK (BM_Chamber)->ArgName ("shimmer")->Arg (0)->Arg (1);

// Cost of a chamber that stays in the chain after being switched off, with shimmer configured.
void BM_ChamberFadedOut (benchmark::State& state)
{
    ChamberEffect chamber;
    startChamber (chamber, true);
    chamber.setEnabled (false);
    NoiseSource source;
    // 100 blocks are 12800 samples, about 0.27 s, played untimed so that the transition after
    // switching off stays out of the result.
    for (int i = 0; i < 100; ++i)
        chamber.process (source.next());
    playBlocks (state, source, [&chamber] (auto& block) { chamber.process (block); });
}
BENCHMARK (BM_ChamberFadedOut);

void BM_ContourEq (benchmark::State& state)
{
    ContourEq contour;
    startContour (contour);
    NoiseSource source;
    playBlocks (state, source, [&contour] (auto& block) { contour.process (block); });
}
BENCHMARK (BM_ContourEq);

// The band change a moving knob causes: one redesign and a compensation update per block.
void BM_ContourEqCompensationUpdate (benchmark::State& state)
{
    ContourEq contour;
    startContour (contour);
    float gain = 0.0f;
    for (auto _ : state)
    {
        // The gain climbs in steps of 0.1 until it passes 11, then restarts at -11, so each call
        // gets a value that differs from the one before.
        gain = gain > 11.0f ? -11.0f : gain + 0.1f;
        contour.setBandGain (5, gain);
        benchmark::DoNotOptimize (contour.getCompensationGain());
    }
}
BENCHMARK (BM_ContourEqCompensationUpdate);

void BM_FxRack (benchmark::State& state)
{
    FxRack rack;
    rack.prepare (sampleRate, blockSize);
    // Each start function prepares and enables its effect, so the rack is measured with all three
    // running.
    startEcho (rack.echo);
    startChamber (rack.chamber, state.range (0) != 0);
    startContour (rack.contour);
    NoiseSource source;
    playBlocks (state, source, [&rack] (auto& block) { rack.process (block); });
}
BENCHMARK (BM_FxRack)->ArgName ("shimmer")->Arg (0)->Arg (1);

// A piece with unchanged controls: the change tests, six filters per channel and two ramps.
void BM_PostAmpEqualiser (benchmark::State& state)
{
    PostAmpEqualiser eq;
    eq.prepare (sampleRate);
    eq.jumpToLevelOfProfile (5.0f);
    NoiseSource source;
    playBlocks (state,
                source,
                [&eq] (auto& block)
                {
                    eq.updateCoefficients (3.0f, -2.0f, 4.0f, 0.3f, 0.2f, 5.0f, 0.6f);
                    eq.process (block, blockSize, 2, true, 5.0f);
                });
}
BENCHMARK (BM_PostAmpEqualiser);

// A moving gain knob: every piece redesigns a band and recomputes both compensation gains.
void BM_PostAmpEqualiserMovingKnob (benchmark::State& state)
{
    PostAmpEqualiser eq;
    eq.prepare (sampleRate);
    NoiseSource source;
    // Captured by reference, so the knob position carries over from block to block.
    float low = -12.0f;
    playBlocks (state,
                source,
                [&eq, &low] (auto& block)
                {
                    // The step comes before the update: the first block uses -11.99, and after
                    // passing 11.9 the knob jumps back to -12.
                    low = low > 11.9f ? -12.0f : low + 0.01f;
                    eq.updateCoefficients (low, -2.0f, 4.0f, 0.3f, 0.2f, 5.0f, 0.6f);
                    eq.process (block, blockSize, 2, true, 5.0f);
                });
}
BENCHMARK (BM_PostAmpEqualiserMovingKnob);
} // namespace
