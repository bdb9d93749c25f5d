#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstddef>
#include <vector>

namespace morvak::dsp
{
// Up- and down-sampling by 2^order with the filters of juce::dsp::Oversampling<float> set up for
// half-band polyphase IIR filtering at maximum quality with fractional latency: each stage is the
// same pair of allpass cascades designed with the same calls, run with the same arithmetic per
// sample, and tiny filter states are cleared after every block as the framework does, so the
// output is bit-identical to the framework's and the latency figure is the same.
//
// It exists for speed. The framework filters one channel at a time, keeps every allpass state in
// memory (each recurrence waits on a store and a reload) and loops over a run-time stage count.
// Here the direct and delayed branches of both channels run in lock step in one vector of four
// lanes [left direct, left delayed, right direct, right delayed], with the cascade lengths fixed at
// compile time and the states held in registers for the whole block, and all stages run in one
// loop over the host-rate samples, so that the recurrences of different stages overlap in time.
//
// initProcessing allocates and belongs on the message thread; processSamplesUp and
// processSamplesDown allocate nothing, take no lock and may run on the audio thread. One or two
// channels per call; with one channel the second channel's filter states are left untouched.
class HalfBandOversampler
{
public:
    static constexpr int maxChannels = 2;
    static constexpr int maxOrder = 3;

    // order 0 to 3 (1 to 8 times oversampling; at 1 the signal is only copied). Designs the
    // filters; allocates.
    explicit HalfBandOversampler (int order);

    HalfBandOversampler (const HalfBandOversampler&) = delete;
    HalfBandOversampler& operator= (const HalfBandOversampler&) = delete;

    // Sizes the buffers for blocks of up to maxSamplesBeforeOversampling host-rate samples, then
    // resets. Allocates.
    void initProcessing (std::size_t maxSamplesBeforeOversampling);
    void reset() noexcept;

    std::size_t getOversamplingFactor() const noexcept { return (std::size_t) 1 << numStages; }

    // In host-rate samples; the framework's figure for fractional latency (no compensation delay).
    float getLatencyInSamples() const noexcept { return latency; }

    // Filters the host-rate channels up; the returned block (same channels, factor times the
    // samples) stays valid until the next call and is what processSamplesDown reads back.
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept;

    // Filters the oversampled block down into the host-rate channels of output.
    void processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept;

private:
    static constexpr int maxAllpassesPerBranch = 4;
    static constexpr int numLanes = 2 * maxChannels;

    // One half-band filter: two cascades of first-order allpasses in the squared delay, the
    // direct branch and the delayed branch. Lane 2c holds channel c's direct branch, lane 2c+1
    // its delayed branch; a delayed branch one allpass shorter has a zero coefficient in its
    // unused slot.
    struct PolyphaseFilter
    {
        alignas (16) float coefficients[maxAllpassesPerBranch][numLanes] {};
        alignas (16) float states[maxAllpassesPerBranch][numLanes] {};
        // The down-sampler's last delayed-branch output per channel.
        float delayed[maxChannels] {};
        int numDirect = 0;
        int numDelayed = 0;

        void clear() noexcept;
    };

    using Filters = std::array<PolyphaseFilter, maxOrder>;

    // Runs the whole chain of numStages filters over numSamples host-rate samples (the input going
    // up, the output going down); with stereo false, the right pointers alias the left ones.
    using Kernel = void (*) (Filters&,
                             int numStages,
                             const float* inLeft,
                             const float* inRight,
                             float* outLeft,
                             float* outRight,
                             std::size_t numSamples,
                             bool stereo);

    static void design (PolyphaseFilter& filter, float normalisedTransitionWidth, float stopbandAmplitudedB);

    int numStages = 0;
    float latency = 0.0f;
    std::size_t maxSamples = 0;
    Filters upFilters, downFilters;
    Kernel upKernel = nullptr;
    Kernel downKernel = nullptr;
    // The oversampled signal, one vector per channel.
    std::array<std::vector<float>, maxChannels> oversampled;
    float* oversampledChannels[maxChannels] {};
};
} // namespace morvak::dsp
