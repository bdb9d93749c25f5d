#include "libs/nam/src/wavenet.h"
#include "libs/nam/src/wavenet_kernels.h"
#include "nam/architectures.h"
#include "nam/get_dsp.h"
#include "processor/EmbeddedResources.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

using nam::detail::KernelTarget;

bool readNanoModel (nlohmann::json& modelFile)
{
    std::ifstream file (std::string (GRIMHALDE_SHARED_TESTDATA) + "/nam/a2_nano3.nam");
    if (!file)
        return false;
    modelFile = nlohmann::json::parse (file);
    return true;
}

// Runs one channel of the model in blocks of blockSize at 48 kHz. "realtime" is the number of
// seconds of audio processed per second of one core: 100 means a hundred times real time.
void runModel (benchmark::State& state, nam::DSP& model, int blockSize)
{
    model.Reset (sampleRate, blockSize);

    std::vector<float> input (static_cast<std::size_t> (blockSize));
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = 0.5f * std::sin (0.05f * static_cast<float> (i));
    std::vector<float> output (input.size());

    for (auto _ : state)
    {
        model.process (input.data(), output.data(), blockSize);
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
    }

    const auto seconds = static_cast<double> (state.iterations()) * blockSize / sampleRate;
    state.counters["realtime"] = benchmark::Counter (seconds, benchmark::Counter::kIsRate);
}

// The 3-channel, 23-layer model as the factory builds it (with the widest kernels this
// processor runs), in blocks of 8 to 512 samples (8 is what it gets per call from 16-sample
// host blocks at 96 kHz).
void NamNano3OneChannel (benchmark::State& state)
{
    nlohmann::json modelFile;
    if (!readNanoModel (modelFile))
    {
        state.SkipWithError ("a2_nano3.nam not found in the shared test data");
        return;
    }
    nam::wavenet::RegisterFactory();
    const auto model = nam::get_dsp (modelFile);
    runModel (state, *model, static_cast<int> (state.range (0)));
}

// The same model in blocks of 64 with the kernels of each instruction set (0 SSE2, 1 AVX2 with
// FMA, 2 AVX-512), for processors that lack the wider ones.
void NamNano3OneChannelPerInstructionSet (benchmark::State& state)
{
    const auto target = static_cast<KernelTarget> (state.range (0));
    nlohmann::json modelFile;
    if (!readNanoModel (modelFile))
    {
        state.SkipWithError ("a2_nano3.nam not found in the shared test data");
        return;
    }
    if (!nam::detail::isKernelTargetSupported (target))
    {
        state.SkipWithError ("this processor lacks the instruction set");
        return;
    }
    const auto model = nam::detail::WaveNet::create (modelFile.at ("config"), modelFile.at ("weights"), target);
    runModel (state, *model, 64);
}

// A built-in amplifier model (our own capture, compiled into the plug-in) in blocks of 8 to 64: at
// 8 a call each layer's tile is read by the next layer right after it was written.
void NamBuiltInAmpOneChannel (benchmark::State& state)
{
    const auto stream = openEmbeddedResource ("amp01.nam");
    if (stream == nullptr)
    {
        state.SkipWithError ("amp01.nam is not among the embedded resources");
        return;
    }
    const auto modelFile = nlohmann::json::parse (stream->readEntireStreamAsString().toStdString());
    nam::wavenet::RegisterFactory();
    const auto model = nam::get_dsp (modelFile);
    runModel (state, *model, static_cast<int> (state.range (0)));
}

BENCHMARK (NamNano3OneChannel)->Arg (8)->Arg (32)->Arg (64)->Arg (128)->Arg (512);
BENCHMARK (NamNano3OneChannelPerInstructionSet)->Arg (0)->Arg (1)->Arg (2);
BENCHMARK (NamBuiltInAmpOneChannel)->Arg (8)->Arg (16)->Arg (64);
} // namespace
