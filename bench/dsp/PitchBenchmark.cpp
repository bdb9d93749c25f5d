/*
 * Times three pitch shifters on the same harmonic stereo signal at 48 kHz. Each benchmark prepares
 * its shifter and gives playStereoBlocks a lambda that works on two channel pointers; the helper
 * supplies a fresh block per iteration and sets the counters at the end. There is no warm-up, so
 * the first blocks are timed as well.
 */
#include "dsp/pitch/PitchShifter.h"
#include "dsp/pitch/PitchShifterEngine.h"
#include "dsp/pitch/ShimmerPitchShifter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;

// A guitar-like test signal: a low note with a few harmonics, long enough that the tracker locks
// and the heads jump as they would in use.
class StereoSignal
{
public:
    StereoSignal() : left (static_cast<std::size_t> (sampleRate)), right (left.size())
    {
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            // 110 Hz and its multiples fit a whole number of periods into the one-second signal,
            // so it loops without a jump.
            const double t = static_cast<double> (i) / sampleRate;
            double value = 0.0;
            // Harmonic k has amplitude 1 / k. The six add up to at most 2.45, so the left channel
            // stays below 0.74 after scaling by 0.3.
            for (int k = 1; k <= 6; ++k)
                value += std::sin (6.283185307179586 * 110.0 * k * t) / k;
            left[i] = static_cast<float> (0.3 * value);
            // The same wave at a lower level, so the channels differ in gain but not in phase.
            right[i] = static_cast<float> (0.25 * value);
        }
    }

    // Copies the next block into the work buffers.
    void next (std::vector<float>& l, std::vector<float>& r)
    {
        // The last block starts at 47872; the next call finds position 48000 and starts over.
        if (position + blockSize > left.size())
            position = 0;
        std::copy_n (left.begin() + static_cast<std::ptrdiff_t> (position), blockSize, l.begin());
        std::copy_n (right.begin() + static_cast<std::ptrdiff_t> (position), blockSize, r.begin());
        position += blockSize;
    }

private:
    // left must stay declared before right: members are initialised in this order, and the
    // constructor sizes right from left.size().
    std::vector<float> left, right;
    std::size_t position = 0;
};

// Call it after the loop, when the iteration count is final. 375 iterations are one second of
// audio, so if they take 0.01 s of CPU time, x_realtime is 100.
void setCounters (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    // Seconds of 48 kHz audio processed per second of CPU time.
    state.counters["x_realtime"] = benchmark::Counter (
        static_cast<double> (state.iterations()) * blockSize / sampleRate, benchmark::Counter::kIsRate);
}

// Plays the signal through in stereo blocks, one block per measured iteration.
template <typename Process>
void playStereoBlocks (benchmark::State& state, Process process)
{
    StereoSignal signal;
    std::vector<float> left (blockSize), right (blockSize);
    for (auto _ : state)
    {
        signal.next (left, right);
        process (left.data(), right.data());
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    setCounters (state);
}

void engineLinkedStereo (benchmark::State& state)
{
    morvak::dsp::PitchShifterEngine engine;
    engine.prepare (sampleRate, 2);
    engine.requestSemitones (static_cast<int> (state.range (0)));
    playStereoBlocks (state,
                      [&engine] (float* left, float* right)
                      {
                          // The engine takes one stereo frame per call, so an iteration includes
                          // 128 calls; the other two shifters take the whole block at once.
                          for (int i = 0; i < blockSize; ++i)
                              engine.processFrame (left[i], right[i]);
                      });
}

void transpositionStereo (benchmark::State& state)
{
    morvak::dsp::PitchShifter shifter;
    shifter.setSemitones (static_cast<int> (state.range (0)));
    shifter.setEnabled (true);
    shifter.prepare (sampleRate, blockSize, 2);
    playStereoBlocks (state,
                      [&shifter] (float* left, float* right)
                      {
                          float* channels[2] = { left, right };
                          shifter.process (channels, 2, blockSize);
                      });
}

void shimmerStereo (benchmark::State& state)
{
    morvak::dsp::ShimmerPitchShifter shifter;
    shifter.setSemitones (12);
    shifter.prepare (sampleRate, blockSize, 2);
    playStereoBlocks (state,
                      [&shifter] (float* left, float* right)
                      {
                          float* channels[2] = { left, right };
                          shifter.process (channels, 2, blockSize);
                      });
}

} // namespace

// The argument is the shift in semitones; 0 shows what the engine costs without transposing.
BENCHMARK (engineLinkedStereo)->Arg (-7)->Arg (0)->Arg (7);
BENCHMARK (transpositionStereo)->Arg (-7)->Arg (7);
BENCHMARK (shimmerStereo);
