#include "dsp/convolution/PartitionedConvolver.h"
#include "dsp/convolution/RealFourierTransform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace morvak::dsp;

namespace
{
// A decaying noise response of `length` taps, like a cabinet's.
std::vector<float> decayingNoise (int length)
{
    std::vector<float> taps (static_cast<size_t> (length));
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (int i = 0; i < length; ++i)
        taps[static_cast<size_t> (i)] = noise (random) * std::exp (-4.0f * static_cast<float> (i) / length);
    return taps;
}

// One channel convolved in blocks of range(1) samples with a response of range(0) taps (3361:
// the built-in cabinets at 48 kHz, 6722: the same at 96 kHz, 48100: a long user response at
// 96 kHz). The counter "samples" is the input convolved per second.
void BM_PartitionedConvolver (benchmark::State& state)
{
    const auto taps = decayingNoise (static_cast<int> (state.range (0)));
    const int block = static_cast<int> (state.range (1));
    PartitionedConvolver convolver;
    convolver.setResponse (taps.data(), static_cast<int> (taps.size()));

    std::vector<float> input (8192), output (8192);
    std::mt19937 random (5);
    std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
    for (auto& x : input)
        x = noise (random);

    int position = 0;
    for (auto _ : state)
    {
        convolver.process (input.data() + position, output.data() + position, block);
        benchmark::DoNotOptimize (output.data());
        position = (position + block) % (static_cast<int> (input.size()) - block + 1);
    }
    state.counters["samples"] =
        benchmark::Counter (static_cast<double> (block), benchmark::Counter::kIsIterationInvariantRate);
}

// A forward and an inverse transform of range(0) points.
void BM_RealFourierTransform (benchmark::State& state)
{
    const int size = static_cast<int> (state.range (0));
    RealFourierTransform transform (size);
    auto signal = decayingNoise (size);
    std::vector<float> re (static_cast<size_t> (size / 2 + 1)), im (re.size());
    for (auto _ : state)
    {
        transform.forward (signal.data(), re.data(), im.data());
        transform.inverse (re.data(), im.data(), signal.data());
        benchmark::DoNotOptimize (signal.data());
    }
}
} // namespace

BENCHMARK (BM_PartitionedConvolver)
    ->ArgNames ({ "taps", "block" })
    ->Args ({ 3361, 128 })
    ->Args ({ 6722, 16 })
    ->Args ({ 6722, 128 })
    ->Args ({ 6722, 1 })
    ->Args ({ 48100, 128 });
BENCHMARK (BM_RealFourierTransform)->Arg (128)->Arg (1024)->Arg (8192);
