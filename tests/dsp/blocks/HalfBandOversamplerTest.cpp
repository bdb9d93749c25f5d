/*
 * Feeds the same host-rate signals to the oversampler and to juce::dsp::Oversampling and demands
 * identical bits, then checks latency, allocation and the decay to silence. A signal goes up
 * through processSamplesUp, is usually changed in place by shape, and comes back through
 * processSamplesDown, which overwrites the host block it started from. Both calls rely on state
 * inside the oversampler, so initProcessing comes first, each down call follows its own up call,
 * and blocks run in signal order.
 */
#include "dsp/blocks/HalfBandOversampler.h"

#include "support/AllocationCounter.h"
#include "support/ScopedDenormalsAllowed.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using morvak::dsp::HalfBandOversampler;

namespace
{
using JuceOversampling = juce::dsp::Oversampling<float>;

// Size given to both initProcessing calls in the comparison test. The largest entry in the block
// patterns is also 512, so a longer pattern needs this raised with it.
constexpr std::size_t maxBlock = 512;

// The order is a power of two, so order 3 runs at eight times the host rate. The last argument
// turns off JUCE's integer latency, which keeps the figure fractional for the latency test.
JuceOversampling makeReference (int order, int numChannels)
{
    return JuceOversampling (
        (std::size_t) numChannels, (std::size_t) order, JuceOversampling::filterHalfBandPolyphaseIIR, true, false);
}

// Host-rate test signals, one vector per channel: noise, then two sines per channel at different
// levels and frequencies (one near the top of the band, where the filters work hardest).
std::vector<std::vector<float>> makeSignal (int numChannels, std::size_t length, int seed)
{
    // A fixed seed makes a failure repeatable. One generator serves the channels in turn, so their
    // noise differs and swapped channels would show.
    juce::Random random (seed);
    std::vector<std::vector<float>> channels ((std::size_t) numChannels, std::vector<float> (length));

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto& samples = channels[(std::size_t) channel];

        for (std::size_t i = 0; i < length; ++i)
        {
            if (i < length / 2)
            {
                samples[i] = 0.8f * (2.0f * random.nextFloat() - 1.0f);
            }
            else
            {
                // The phase is counted in double from the start of the signal. The second sine
                // advances about 2.9 radians per sample, where pi would be the Nyquist frequency,
                // and the two levels add up to 0.9 at most.
                const auto t = (double) i;
                samples[i] =
                    (float) (0.6 * std::sin (0.013 * (channel + 1) * t) + 0.3 * std::sin (2.9 + 0.011 * channel * t));
            }
        }
    }

    return channels;
}

// What a pedal does at the oversampled rate; the down-samplers must read the changed samples.
void shape (juce::dsp::AudioBlock<float>& block)
{
    for (std::size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto* samples = block.getChannelPointer (channel);

        for (std::size_t i = 0; i < block.getNumSamples(); ++i)
            samples[i] = std::tanh (2.5f * samples[i]);
    }
}

// Index of the first sample that differs in bits, or -1.
long firstDifference (const float* a, const float* b, std::size_t numSamples)
{
    // Comparing bytes is stricter than ==: 0.0f and -0.0f count as different, while NaNs with the
    // same bits count as equal. An empty range gives -1, so empty blocks pass.
    for (std::size_t i = 0; i < numSamples; ++i)
        if (std::memcmp (a + i, b + i, sizeof (float)) != 0)
            return (long) i;

    return -1;
}

struct Case
{
    int order;
    int numChannels;
    std::string blocks;
    // Used cyclically until the signal runs out. The list must hold at least one entry above zero,
    // or the position would never advance.
    std::vector<std::size_t> blockSizes;
};

std::string nameOf (const Case& c)
{
    // Order 2, one channel and "Block7" give "Order2MonoBlock7". GoogleTest accepts just letters,
    // digits and underscores in such names, so the pattern names must keep to them.
    return "Order" + std::to_string (c.order) + (c.numChannels == 1 ? "Mono" : "Stereo") + c.blocks;
}

std::string caseName (const testing::TestParamInfo<Case>& info)
{
    return nameOf (info.param);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the raw bytes of the parameter.
void PrintTo (const Case& c, std::ostream* stream)
{
    *stream << nameOf (c);
}

std::vector<Case> cases()
{
    const std::pair<std::string, std::vector<std::size_t>> patterns[] = {
        { "Block1", { 1 } },
        { "Block7", { 7 } },
        { "Block128", { 128 } },
        { "Block512", { 512 } },
        // Empty blocks too: the framework still clears tiny states after them.
        { "Varying", { 1, 7, 0, 128, 33, 512, 2, 300, 0, 64, 511 } },
    };

    std::vector<Case> result;

    // Four orders, two channel counts and five patterns make 40 cases. Order 0 is the factor of
    // one, where both rates are the same.
    for (const auto order : { 0, 1, 2, 3 })
        for (const auto numChannels : { 1, 2 })
            for (const auto& [name, sizes] : patterns)
                result.push_back ({ order, numChannels, name, sizes });

    return result;
}

class HalfBandOversamplerMatchesJuce : public testing::TestWithParam<Case>
{
};

// Up, shaping, down, block by block, through both; every oversampled and every host-rate sample
// must be bit-identical. The second pass runs after a reset of both mid-signal.
TEST_P (HalfBandOversamplerMatchesJuce, UpAndRoundTripAreBitIdentical)
{
    const auto& param = GetParam();
    auto reference = makeReference (param.order, param.numChannels);
    HalfBandOversampler oversampler (param.order);
    reference.initProcessing (maxBlock);
    oversampler.initProcessing (maxBlock);

    ASSERT_EQ (oversampler.getOversamplingFactor(), reference.getOversamplingFactor());

    for (int pass = 0; pass < 2; ++pass)
    {
        constexpr std::size_t length = 6000;
        // Each pass has its own seed. Nothing is reset between the passes, so the second one
        // begins with the filter states the first one left.
        auto theirs = makeSignal (param.numChannels, length, 11 + pass);
        auto ours = theirs;
        std::size_t position = 0;

        for (std::size_t block = 0; position < length; ++block)
        {
            // The last block is cut to what remains: blocks of 512 cover 5632 samples in eleven
            // calls, and the twelfth takes 368.
            const auto numSamples = std::min (param.blockSizes[block % param.blockSizes.size()], length - position);
            float* theirChannels[2] {};
            float* ourChannels[2] {};

            for (int channel = 0; channel < param.numChannels; ++channel)
            {
                // The blocks point straight into the signals, so the down call replaces the
                // stretch just read with its result and leaves later input untouched.
                theirChannels[channel] = theirs[(std::size_t) channel].data() + position;
                ourChannels[channel] = ours[(std::size_t) channel].data() + position;
            }

            juce::dsp::AudioBlock<float> theirBlock (theirChannels, (std::size_t) param.numChannels, numSamples);
            juce::dsp::AudioBlock<float> ourBlock (ourChannels, (std::size_t) param.numChannels, numSamples);

            auto theirUp = reference.processSamplesUp (theirBlock);
            auto ourUp = oversampler.processSamplesUp (ourBlock);
            const auto numOversampled = numSamples * oversampler.getOversamplingFactor();
            // The shape is asserted before any sample is read, because an ASSERT leaves the test
            // and so prevents a read past a block that is too short.
            ASSERT_EQ (ourUp.getNumChannels(), (std::size_t) param.numChannels);
            ASSERT_EQ (ourUp.getNumSamples(), numOversampled);

            // This has to come before shape, which overwrites the oversampled samples in place.
            for (int channel = 0; channel < param.numChannels; ++channel)
                ASSERT_EQ (firstDifference (theirUp.getChannelPointer ((std::size_t) channel),
                                            ourUp.getChannelPointer ((std::size_t) channel),
                                            numOversampled),
                           -1)
                    << "up, pass " << pass << ", block " << block << ", channel " << channel;

            shape (theirUp);
            shape (ourUp);
            reference.processSamplesDown (theirBlock);
            oversampler.processSamplesDown (ourBlock);

            for (int channel = 0; channel < param.numChannels; ++channel)
                ASSERT_EQ (firstDifference (theirChannels[channel], ourChannels[channel], numSamples), -1)
                    << "round trip, pass " << pass << ", block " << block << ", channel " << channel;

            position += numSamples;
            // True for a single block, the one that carries the position past sample 2000. With
            // blocks of 512 that is the fourth, from 1536 to 2048. An empty block cannot match, as
            // its start and end are equal.
            const auto crossedAThird = position >= length / 3 && position - numSamples < length / 3;

            if (pass == 1 && crossedAThird)
            {
                // Both are reset at the same sample; clearing one alone would give the two
                // different histories and different bits from there on.
                reference.reset();
                oversampler.reset();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (HalfBandOversampler, HalfBandOversamplerMatchesJuce, testing::ValuesIn (cases()), caseName);

TEST (HalfBandOversampler, LatencyIsTheFrameworksFractionalFigure)
{
    for (const auto order : { 0, 1, 2, 3 })
    {
        auto reference = makeReference (order, 2);
        HalfBandOversampler oversampler (order);
        reference.initProcessing (128);
        oversampler.initProcessing (128);

        if (order == 0)
            EXPECT_EQ (oversampler.getLatencyInSamples(), 0.0f);
        else
            EXPECT_GT (oversampler.getLatencyInSamples(), 0.0f) << "order " << order;

        // Compared exactly, not within a tolerance, so the figure has to be computed to the same
        // float as the framework's.
        EXPECT_EQ (oversampler.getLatencyInSamples(), reference.getLatencyInSamples()) << "order " << order;
    }
}

TEST (HalfBandOversampler, ProcessingAllocatesNothing)
{
    for (const auto order : { 0, 1, 2, 3 })
    {
        HalfBandOversampler oversampler (order);
        oversampler.initProcessing (256);
        auto input = makeSignal (2, 256, 3);
        float* channels[] = { input[0].data(), input[1].data() };

        // One oversampler handles mono and then stereo without a new initProcessing, so a change
        // of channel count must not allocate either.
        for (const std::size_t numChannels : { 1, 2 })
        {
            juce::dsp::AudioBlock<float> block (channels, numChannels, 256);
            // Created once the signal and the block exist, so their own allocations stay out of
            // the count. The call to shape falls inside it and must not allocate.
            AllocationCounter counter;
            auto up = oversampler.processSamplesUp (block);
            shape (up);
            oversampler.processSamplesDown (block);
            oversampler.reset();
            EXPECT_EQ (counter.count(), 0u) << "order " << order << ", channels " << numChannels;
        }
    }
}

bool isSubnormal (float x)
{
    // Zero has a class of its own, FP_ZERO, so the exact zeros this test waits for are not
    // reported.
    return std::fpclassify (x) == FP_SUBNORMAL;
}

// With flush-to-zero off, a loud burst followed by silence must end in exact zeros, at both rates,
// without passing through subnormals.
TEST (HalfBandOversampler, SilenceAfterSignalEndsInExactZeros)
{
    ScopedDenormalsAllowed denormalsAllowed;
    constexpr std::size_t blockSize = 128;

    for (const auto order : { 1, 2, 3 })
    {
        for (const auto numChannels : { 1, 2 })
        {
            HalfBandOversampler oversampler (order);
            oversampler.initProcessing (blockSize);
            auto burst = makeSignal (numChannels, 8 * blockSize, 5);
            std::vector<std::vector<float>> buffer ((std::size_t) numChannels, std::vector<float> (blockSize));
            float* channels[2] {};

            for (int channel = 0; channel < numChannels; ++channel)
                channels[channel] = buffer[(std::size_t) channel].data();

            bool sawSubnormal = false;
            bool lastBlocksSilent = true;
            // Eight blocks of burst, then 400 of silence. Blocks 404 to 407 must be all zero,
            // which leaves the tails 396 blocks, or 50688 host samples, to die away.
            constexpr int numBlocks = 8 + 400;

            for (int block = 0; block < numBlocks; ++block)
            {
                // Refilled for every block because processSamplesDown has put its output here;
                // without this the old output would be fed back as input.
                for (int channel = 0; channel < numChannels; ++channel)
                    for (std::size_t i = 0; i < blockSize; ++i)
                        buffer[(std::size_t) channel][i] =
                            block < 8 ? 4.0f * burst[(std::size_t) channel][(std::size_t) block * blockSize + i] : 0.0f;

                juce::dsp::AudioBlock<float> hostBlock (channels, (std::size_t) numChannels, blockSize);
                auto up = oversampler.processSamplesUp (hostBlock);

                for (std::size_t channel = 0; channel < up.getNumChannels(); ++channel)
                    for (std::size_t i = 0; i < up.getNumSamples(); ++i)
                    {
                        const auto x = up.getSample ((int) channel, (int) i);
                        // Both flags latch, so one bad sample anywhere decides the result and each
                        // combination reports once instead of once per sample.
                        sawSubnormal = sawSubnormal || isSubnormal (x);
                        lastBlocksSilent = lastBlocksSilent && (block < numBlocks - 4 || x == 0.0f);
                    }

                oversampler.processSamplesDown (hostBlock);

                for (const auto& samples : buffer)
                    for (const auto x : samples)
                    {
                        sawSubnormal = sawSubnormal || isSubnormal (x);
                        lastBlocksSilent = lastBlocksSilent && (block < numBlocks - 4 || x == 0.0f);
                    }
            }

            EXPECT_FALSE (sawSubnormal) << "order " << order << ", channels " << numChannels;
            EXPECT_TRUE (lastBlocksSilent) << "order " << order << ", channels " << numChannels;
        }
    }
}
} // namespace
