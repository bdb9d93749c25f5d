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
        std::mt19937 random (1);
        std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                signal.setSample (c, i, noise (random));
    }

    juce::AudioBuffer<float>& next()
    {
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
        auto& block = source.next();
        process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    setCounters (state);
}

// Designs one contour band in both channels' sections.
void designContourBand (ContourEq& contour, size_t band, float gain)
{
    for (auto& channel : contour.sections)
        channel[band].setCoefficients (
            BiquadCoefficients::peaking (ContourEq::bandFrequencies[band], ContourEq::bandQ, gain, sampleRate));
}

void startEcho (EchoEffect& echo)
{
    echo.prepare (sampleRate, blockSize);
    echo.enabled = true;
    echo.delayTarget = 0.35f * static_cast<float> (sampleRate);
    echo.feedbackTarget = 0.5f;
    echo.mixTarget = 0.4f;
    echo.stereo = true;
    echo.pingPongTarget = 1.0f;
    echo.pingPongSmoothing.setCurrent (1.0f);
    echo.pingPongInitialised = true;
}

void startChamber (ChamberEffect& chamber, bool shimmer)
{
    chamber.prepare (sampleRate, blockSize);
    chamber.shimmerTarget = shimmer ? 1.0f : 0.0f;
    chamber.setType (2);
    chamber.decayTime = 1.6f;
    chamber.updateDecay();
    chamber.reset();
    chamber.enabled = true;
    chamber.blendTarget = 0.5f;
    chamber.widthTarget = 1.0f;
}

void startContour (ContourEq& contour)
{
    contour.prepare (sampleRate);
    for (int b = 0; b < ContourEq::bandCount; ++b)
    {
        const float gain = b % 2 == 0 ? 4.0f : -3.0f;
        designContourBand (contour, static_cast<size_t> (b), gain);
        contour.bandGain[static_cast<size_t> (b)] = gain;
        contour.bandActive[static_cast<size_t> (b)] = true;
    }
    contour.updateCompensation();
    contour.enabled = true;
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

void BM_ChamberFadedOut (benchmark::State& state)
{
    ChamberEffect chamber;
    startChamber (chamber, true);
    chamber.enabled = false;
    NoiseSource source;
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
        gain = gain > 11.0f ? -11.0f : gain + 0.1f;
        designContourBand (contour, 5, gain);
        contour.updateCompensation();
        benchmark::DoNotOptimize (contour.compensationGain);
    }
}
BENCHMARK (BM_ContourEqCompensationUpdate);

void BM_FxRack (benchmark::State& state)
{
    FxRack rack;
    rack.prepare (sampleRate, blockSize);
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
    float low = -12.0f;
    playBlocks (state,
                source,
                [&eq, &low] (auto& block)
                {
                    low = low > 11.9f ? -12.0f : low + 0.01f;
                    eq.updateCoefficients (low, -2.0f, 4.0f, 0.3f, 0.2f, 5.0f, 0.6f);
                    eq.process (block, blockSize, 2, true, 5.0f);
                });
}
BENCHMARK (BM_PostAmpEqualiserMovingKnob);
} // namespace
