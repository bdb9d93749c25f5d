/*
 * Drives a Trigger and its Gain stages by hand, without GateRig, to check what survives repeated
 * preparation, changing block shapes and blocks larger than was prepared. The trigger measures a
 * key block and hands a reduction to each registered gain stage, which applies it on its own next
 * Process call, so the tests run the trigger first and give both calls the same channel and frame
 * counts. Tests of buffer reuse compare the returned pointers, and the gain tests at the end also
 * cover a stage with no fitting reduction and one fed directly.
 */
#include "libs/noisegate/GateRig.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace gate_test;
using dsp::noise_gate::Gain;
using dsp::noise_gate::Trigger;

namespace
{
const Signal& noteAndTail()
{
    // 23000 samples do not divide by 256, so gainsThrough ends on a short block of 216.
    static const Signal signal = joined ({ constant (0.0f, 1000), constant (0.4f, 6000), constant (0.0f, 16000) });
    return signal;
}

// Feeds `key` through the trigger in blocks of 256 and returns what `gain` does to a constant 1.
Signal gainsThrough (Trigger& trigger, Gain& gain, Signal key)
{
    // `key` is taken by value because Process wants mutable channel pointers and the shared note
    // is const.
    Signal result;
    Signal ones (256, 1.0f);
    for (std::size_t start = 0; start < key.size(); start += 256)
    {
        const std::size_t n = std::min<std::size_t> (256, key.size() - start);
        float* keyChannel = key.data() + start;
        float* oneChannel = ones.data();
        // The trigger must run before the gain stage and with the same n; otherwise the stage
        // finds no fitting reduction and passes the ones at unity.
        trigger.Process (&keyChannel, 1, n);
        float** out = gain.Process (&oneChannel, 1, n);
        // The samples are copied out at once, since the next block reuses the stage's output
        // buffer.
        result.insert (result.end(), out[0], out[0] + n);
    }
    return result;
}

// Room for 2 channels of 4096 frames; the tests below choose shapes inside or outside these
// limits.
void prepareAsTheProcessorDoes (Trigger& trigger, Gain& gain)
{
    trigger.AddListener (&gain);
    trigger.SetParams (guitarParams());
    trigger.SetSampleRate (sampleRate);
    trigger.Prepare (2, 4096);
    gain.Prepare (2, 4096);
}

TEST (NoiseGateLifecycle, PreparingAndRegisteringTwiceGivesTheSameOutputAsOnce)
{
    Trigger once;
    Gain onceGain;
    prepareAsTheProcessorDoes (once, onceGain);
    const Signal expected = gainsThrough (once, onceGain, noteAndTail());

    Trigger twice;
    Gain twiceGain;
    prepareAsTheProcessorDoes (twice, twiceGain);
    prepareAsTheProcessorDoes (twice, twiceGain);
    EXPECT_EQ (gainsThrough (twice, twiceGain, noteAndTail()), expected);

    // A later preparation (the host restarting playback) starts from the same closed state.
    prepareAsTheProcessorDoes (once, onceGain);
    // The first run left the detector near -108 dB, not at its -120 dB floor: 16000 silent samples
    // are about 33 halvings of 3 dB, starting from -8 dB. Any level kept across Prepare would
    // therefore show up in this exact comparison.
    EXPECT_EQ (gainsThrough (once, onceGain, noteAndTail()), expected);
}

TEST (NoiseGateLifecycle, EveryRegisteredGainStageReceivesTheReduction)
{
    Trigger trigger;
    Gain first;
    Gain second;
    prepareAsTheProcessorDoes (trigger, first);
    second.Prepare (2, 4096);
    trigger.AddListener (&second);
    // `first` is already registered, so this also checks that a duplicate does not change what it
    // receives.
    trigger.AddListener (&first);

    Signal key = constant (0.4f, 512);
    Signal ones (512, 1.0f);
    float* keyChannel = key.data();
    float* oneChannel = ones.data();
    trigger.Process (&keyChannel, 1, 512);
    const auto gainOf = [&] (Gain& stage)
    {
        float** out = stage.Process (&oneChannel, 1, 512);
        return Signal (out[0], out[0] + 512);
    };
    const Signal fromFirst = gainOf (first);
    const Signal fromSecond = gainOf (second);

    EXPECT_EQ (fromFirst, fromSecond);
    // 512 samples outlast the 240-sample open time, so the gate must end fully open.
    EXPECT_EQ (fromFirst.back(), 1.0f);
}

// ---- Process within the prepared capacity: no allocation, the same buffers ------------------

struct BlockShape
{
    std::size_t channels;
    std::size_t frames;
};

TEST (NoiseGateLifecycle, ProcessNeverAllocatesAndSmallerBlocksReuseTheBuffers)
{
    Trigger trigger;
    Gain gain;
    prepareAsTheProcessorDoes (trigger, gain);

    std::vector<Signal> audio (2, constant (0.3f, 4096));
    std::vector<float*> pointers = { audio[0].data(), audio[1].data() };
    float** const triggerOut = trigger.Process (pointers.data(), 2, 4096);
    float** const gainOut = gain.Process (pointers.data(), 2, 4096);
    // Copies of the channel pointers, because later calls could rewrite the array that triggerOut
    // points to.
    const std::vector<float*> triggerChannels (triggerOut, triggerOut + 2);
    const std::vector<float*> gainChannels (gainOut, gainOut + 2);

    // Channel count and length both shrink and grow again, and the last shape checks that empty
    // blocks leave the buffers in place.
    const BlockShape shapes[] = { { 2, 4096 }, { 2, 64 }, { 1, 64 }, { 1, 4096 },
                                  { 2, 1 },    { 2, 0 },  { 0, 0 },  { 2, 333 } };
    for (const BlockShape& shape : shapes)
    {
        SCOPED_TRACE (std::to_string (shape.channels) + " x " + std::to_string (shape.frames));
        float** t = nullptr;
        float** g = nullptr;
        {
            // Counting starts after the trace message is built, as that string may allocate, and
            // covers little besides the two Process calls.
            AllocationCounter allocations;
            t = trigger.Process (pointers.data(), shape.channels, shape.frames);
            g = gain.Process (pointers.data(), shape.channels, shape.frames);
            EXPECT_EQ (allocations.count(), 0u);
        }
        EXPECT_EQ (t, triggerOut);
        EXPECT_EQ (g, gainOut);
        for (std::size_t c = 0; c < shape.channels; ++c)
        {
            EXPECT_EQ (t[c], triggerChannels[c]);
            EXPECT_EQ (g[c], gainChannels[c]);
        }
    }
}

TEST (NoiseGateLifecycle, ABlockBeyondTheCapacityPassesUntouchedWithoutAllocating)
{
    Trigger trigger;
    Gain gain;
    prepareAsTheProcessorDoes (trigger, gain);

    std::vector<Signal> audio (3, constant (0.3f, 8192));
    std::vector<float*> pointers = { audio[0].data(), audio[1].data(), audio[2].data() };
    // The first shape exceeds the prepared frames, the second the prepared channels. Either way
    // the caller's own pointer array comes back.
    const BlockShape shapes[] = { { 2, 8192 }, { 3, 64 } };
    for (const BlockShape& shape : shapes)
    {
        SCOPED_TRACE (std::to_string (shape.channels) + " x " + std::to_string (shape.frames));
        AllocationCounter allocations;
        EXPECT_EQ (trigger.Process (pointers.data(), shape.channels, shape.frames), pointers.data());
        EXPECT_EQ (gain.Process (pointers.data(), shape.channels, shape.frames), pointers.data());
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_EQ (audio[0], constant (0.3f, 8192));
}

// ---- Gain stage without a matching reduction: unity, never an exception ---------------------

TEST (NoiseGateGain, PassesAtUnityWhenNoReductionFitsTheBlock)
{
    Trigger trigger;
    Gain gain;
    prepareAsTheProcessorDoes (trigger, gain);
    Signal audio = { 0.25f, -0.5f, 1.0f, 0.125f };
    const auto gated = [&]
    {
        float* channel = audio.data();
        float** out = gain.Process (&channel, 1, audio.size());
        return Signal (out[0], out[0] + audio.size());
    };

    // Nothing measured yet.
    EXPECT_EQ (gated(), audio);

    // The trigger measured silence (fully closed), but on another block shape.
    Signal silence (8, 0.0f);
    float* silent = silence.data();
    // This leaves a reduction of 1 x 8, which must not be applied to the 1 x 4 audio block.
    trigger.Process (&silent, 1, 8);
    EXPECT_EQ (gated(), audio);

    // The same shape does get the reduction.
    trigger.Process (&silent, 1, audio.size());
    // A closed gate gives 10^(-360 / 10) = 1e-36, still a normal float, hence a small limit rather
    // than zero.
    for (float sample : gated())
        EXPECT_LT (std::abs (sample), 1e-30f);
}

// Reductions convert as 10^(dB / 10): -10 dB turns 0.5 into 0.05, where an amplitude convention
// would give about 0.158. At -5400 dB the factor underflows to exactly zero.
TEST (NoiseGateGain, AppliesAReductionSetByHand)
{
    Gain gain;
    gain.Prepare (2, 16);
    const double left[] = { 0.0, -10.0, -20.0 };
    const double right[] = { -3.0, -6.0, -5400.0 };
    const double* reduction[] = { left, right };
    gain.SetGainReductionDB (reduction, 2, 3);

    Signal l (3, 0.5f);
    Signal r (3, -2.0f);
    float* channels[] = { l.data(), r.data() };
    float** out = gain.Process (channels, 2, 3);

    EXPECT_FLOAT_EQ (out[0][0], 0.5f);
    EXPECT_FLOAT_EQ (out[0][1], 0.05f);
    EXPECT_FLOAT_EQ (out[0][2], 0.005f);
    EXPECT_FLOAT_EQ (out[1][0], -2.0f * 0.50118723f);
    EXPECT_FLOAT_EQ (out[1][1], -2.0f * 0.25118864f);
    EXPECT_EQ (out[1][2], 0.0f);
}
} // namespace
