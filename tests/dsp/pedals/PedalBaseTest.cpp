#include "dsp/pedals/PedalTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace pedaltest;
using morvak::dsp::PedalBase;

namespace
{
// A circuit that outputs silence: whatever the frame then produces is its own dry path and fade.
class SilentCircuitPedal : public PedalBase
{
public:
    void prepare (double hostSampleRate, int maxBlockSize)
    {
        PedalBase::prepare (hostSampleRate, maxBlockSize, 2);
        reset();
    }

protected:
    void processOversampled (morvak::dsp::StereoSample* samples, int numSamples) noexcept override
    {
        std::fill (samples, samples + numSamples, morvak::dsp::StereoSample (0.0));
    }
};

// A circuit that turns its input upside down, with the level and mix targets at hand: the
// frame's glides are then all that shapes a quiet tone.
class InvertingCircuitPedal : public PedalBase
{
public:
    void prepare (double hostSampleRate, int maxBlockSize)
    {
        PedalBase::prepare (hostSampleRate, maxBlockSize, 2);
        reset();
    }

    using PedalBase::setLevel;
    using PedalBase::setMix;

protected:
    void processOversampled (morvak::dsp::StereoSample* samples, int numSamples) noexcept override
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = -samples[i];
    }
};

constexpr double rate = 48000.0;
constexpr int blockSize = 64;

void processInBlocks (PedalBase& pedal, juce::AudioBuffer<float>& audio)
{
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        auto block = slice (audio, start, std::min (blockSize, audio.getNumSamples() - start));
        pedal.processBlock (block);
    }
}

juce::AudioBuffer<float> ones (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 1.0f, numSamples);

    return buffer;
}
} // namespace

TEST (PedalBase, FadeInAndOutFollowTheEightMillisecondCurve)
{
    SilentCircuitPedal pedal;
    pedal.prepare (rate, blockSize);
    const auto coefficient = std::exp (-1.0 / (0.008 * rate));

    // Switching on: the output moves from the dry input (1) to the silent circuit (0).
    pedal.setEnabled (true);
    auto fadeIn = ones ((int) (0.1 * rate));
    processInBlocks (pedal, fadeIn);

    for (int i = 0; i < 2000; ++i)
        ASSERT_NEAR (fadeIn.getSample (1, i), std::pow (coefficient, i + 1), 2.0e-5) << "sample " << i;

    EXPECT_EQ (pedal.getFade(), 1.0f);
    EXPECT_EQ (fadeIn.getSample (0, fadeIn.getNumSamples() - 1), 0.0f);

    // Switching off: back to the dry input, and bit-identical once the fade has ended.
    pedal.setEnabled (false);
    auto fadeOut = ones ((int) (0.1 * rate));
    processInBlocks (pedal, fadeOut);

    for (int i = 0; i < 2000; ++i)
        ASSERT_NEAR (fadeOut.getSample (0, i), 1.0 - std::pow (coefficient, i + 1), 2.0e-5) << "sample " << i;

    auto after = whiteNoise (2, 4096, 0.5f, 3);
    const auto expected = after;
    processInBlocks (pedal, after);
    EXPECT_TRUE (bitIdentical (after, expected));
}

TEST (PedalBase, EveryPedalLeavesTheInputUntouchedWhenDisabledAndFadedOut)
{
    for (const auto& voicing : allVoicings())
    {
        SCOPED_TRACE (voicing.name);
        TestPedal pedal (voicing.pedalIndex);
        pedal.prepare (rate, blockSize);
        pedal.configure ({ 0.8f, 0.3f, 0.7f, 0.9f, 0.6f }, voicing.voicing);

        // Never enabled.
        auto untouched = whiteNoise (2, 2048, 0.8f, 11);
        auto expected = untouched;
        processInBlocks (pedal.get(), untouched);
        EXPECT_TRUE (bitIdentical (untouched, expected));

        // Played, then switched off: after the fade the buffer passes bit for bit.
        pedal.get().setEnabled (true);
        auto played = whiteNoise (2, (int) (0.05 * rate), 0.8f, 12);
        processInBlocks (pedal.get(), played);
        pedal.get().setEnabled (false);
        auto fading = whiteNoise (2, (int) (0.15 * rate), 0.8f, 13);
        processInBlocks (pedal.get(), fading);

        auto afterFade = whiteNoise (2, 2048, 0.8f, 14);
        expected = afterFade;
        processInBlocks (pedal.get(), afterFade);
        EXPECT_TRUE (bitIdentical (afterFade, expected));
    }
}

TEST (PedalBase, OnlyTheFirstTwoChannelsAreProcessed)
{
    TestPedal pedal (0);
    pedal.prepare (rate, blockSize);
    pedal.configure ({ 0.9f, 0.5f, 0.5f, 1.0f, 0.0f }, 0);
    pedal.get().setEnabled (true);

    auto three = whiteNoise (3, 4096, 0.5f, 5);
    const auto input = three;
    processInBlocks (pedal.get(), three);

    EXPECT_NE (std::memcmp (three.getReadPointer (1), input.getReadPointer (1), 4096 * sizeof (float)), 0);
    EXPECT_EQ (std::memcmp (three.getReadPointer (2), input.getReadPointer (2), 4096 * sizeof (float)), 0);

    // A mono buffer is processed on its one channel, exactly as channel 0 of a stereo one.
    TestPedal monoPedal (0);
    monoPedal.prepare (rate, blockSize);
    monoPedal.configure ({ 0.9f, 0.5f, 0.5f, 1.0f, 0.0f }, 0);
    monoPedal.get().setEnabled (true);
    juce::AudioBuffer<float> mono (1, 4096);
    mono.copyFrom (0, 0, input, 0, 0, 4096);
    processInBlocks (monoPedal.get(), mono);

    EXPECT_EQ (std::memcmp (mono.getReadPointer (0), three.getReadPointer (0), 4096 * sizeof (float)), 0);
}

TEST (PedalBase, MixZeroPassesTheDryPathWithoutTheLimiter)
{
    // Swole takes its mix and level directly. A loud sine at mix 0 comes out at its own level,
    // which the limiter (at most 1) could never give.
    TestPedal pedal (6);
    pedal.prepare (rate, blockSize);
    auto& swole = static_cast<morvak::dsp::PedalSwole&> (pedal.get());
    swole.updateFilter (0.5f, true);
    swole.setLevel (1.0f);
    swole.setMix (0.0f);
    swole.setEnabled (true);

    auto audio = sine (2, (int) rate, 1000.0, rate, 3.0f);
    processInBlocks (swole, audio);

    EXPECT_NEAR (componentAmplitude (audio, (int) (0.5 * rate), (int) (0.5 * rate), 1000.0, rate), 3.0, 0.01);
}

// Level and mix glide on their 15 ms curve, also when they move again long after landing, and
// sit exactly where they landed meanwhile. Both cases halve the tone: the level from 1 to 0.5, or
// the mix from 1 to 0.75 (the inverted wet path then cancels half of the dry one).
TEST (PedalBase, LevelAndMixGlideAgainAfterLanding)
{
    struct Case
    {
        const char* name;
        float level;
        float mix;
    };

    for (const auto& change : { Case { "level", 0.5f, 1.0f }, Case { "mix", 1.0f, 0.75f } })
    {
        SCOPED_TRACE (change.name);
        InvertingCircuitPedal pedal;
        pedal.prepare (rate, blockSize);
        pedal.setEnabled (true);

        const auto changeAt = (int) (0.5 * rate);
        auto audio = sine (2, changeAt + (int) (0.5 * rate), 1000.0, rate, 0.01f);

        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            if (start == changeAt - changeAt % blockSize)
            {
                pedal.setLevel (change.level);
                pedal.setMix (change.mix);
            }

            auto block = slice (audio, start, std::min (blockSize, audio.getNumSamples() - start));
            pedal.processBlock (block);
        }

        const auto changedAt = changeAt - changeAt % blockSize;
        const auto gainAt = [&] (double seconds)
        {
            const auto window = 96; // two periods
            const auto centre = changedAt + (int) (seconds * rate);
            return componentAmplitude (audio, centre - window / 2, window, 1000.0, rate) / 0.01;
        };

        EXPECT_NEAR (gainAt (-0.01), 1.0, 2.0e-3) << "before the change";

        for (const auto seconds : { 0.005, 0.015, 0.03, 0.06 })
            EXPECT_NEAR (gainAt (seconds), 0.5 + 0.5 * std::exp (-seconds / 0.015), 0.01) << seconds << " s after";

        EXPECT_NEAR (gainAt (0.45), 0.5, 2.0e-3) << "landed";
    }
}

TEST (PedalBase, LongerBlocksThanPreparedAreCutToThePreparedSize)
{
#if JUCE_DEBUG
    GTEST_SKIP() << "the frame asserts on oversized blocks in debug builds";
#endif
    TestPedal pedal (0);
    pedal.prepare (rate, blockSize);
    pedal.configure ({ 0.5f, 0.5f, 0.5f, 1.0f, 0.0f }, 0);
    pedal.get().setEnabled (true);

    auto audio = whiteNoise (2, blockSize * 3, 0.5f, 9);
    const auto input = audio;
    pedal.get().processBlock (audio);

    // The samples past the prepared size are left as they were.
    EXPECT_EQ (std::memcmp (audio.getReadPointer (0) + blockSize,
                            input.getReadPointer (0) + blockSize,
                            sizeof (float) * blockSize * 2),
               0);
}

// The chunk is moved in and out of the channels, and mixed with the dry signal, four samples at a
// time with a sample-by-sample tail. Blocks of odd lengths, whose chunks end in a tail, must give
// the bits of whole blocks, whose chunks have none: fully wet, with a settled mix and with a mix
// that glides, in stereo and mono, at 48 and 96 kHz. (Both pedals first run the same whole blocks,
// past the fade-in.)
TEST (PedalBase, OddBlocksGiveTheBitsOfWholeBlocks)
{
    struct Case
    {
        int pedalIndex;
        double sampleRate;
        float mix;
        int numChannels;
    };

    const Case cases[] = { { 0, 96000.0, 0.66f, 2 }, { 0, 96000.0, 1.0f, 2 },  { 6, 96000.0, 0.66f, 2 },
                           { 5, 96000.0, 1.0f, 1 },  { 1, 48000.0, 0.66f, 1 }, { 0, 48000.0, 1.0f, 2 } };
    constexpr int wholeBlock = 512;
    constexpr int warmUp = 48 * wholeBlock;
    constexpr int half = 40 * wholeBlock;
    const int oddLengths[] = { 1, 3, 5, 7, 13, 31, 97, 255 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "pedal " << c.pedalIndex << " rate " << c.sampleRate << " mix " << c.mix
                                         << " channels " << c.numChannels);
        TestPedal whole (c.pedalIndex), odd (c.pedalIndex);
        auto input = whiteNoise (c.numChannels, warmUp + 2 * half, 0.4f, 11);
        juce::AudioBuffer<float> wholeOutput, oddOutput;
        wholeOutput.makeCopyOf (input);
        oddOutput.makeCopyOf (input);

        for (auto* pedal : { &whole, &odd })
        {
            pedal->prepare (c.sampleRate, wholeBlock);
            pedal->configure ({ 0.6f, 0.4f, 0.7f, c.mix, 0.0f }, 0);
            pedal->get().setEnabled (true);
        }

        for (auto* output : { &wholeOutput, &oddOutput })
        {
            auto& pedal = output == &wholeOutput ? whole : odd;
            for (int start = 0; start < warmUp; start += wholeBlock)
            {
                auto block = slice (*output, start, wholeBlock);
                pedal.get().processBlock (block);
            }
        }

        // The second half starts with another mix, which glides there.
        for (int part = 0; part < 2; ++part)
        {
            const auto first = warmUp + part * half;

            if (part == 1)
                for (auto* pedal : { &whole, &odd })
                    pedal->configure ({ 0.6f, 0.4f, 0.7f, 0.3f, 0.0f }, 0);

            for (int start = first; start < first + half; start += wholeBlock)
            {
                auto block = slice (wholeOutput, start, wholeBlock);
                whole.get().processBlock (block);
            }

            for (int start = first, n = 0; start < first + half; ++n)
            {
                const auto length = std::min (oddLengths[n % (int) std::size (oddLengths)], first + half - start);
                auto block = slice (oddOutput, start, length);
                odd.get().processBlock (block);
                start += length;
            }
        }

        EXPECT_TRUE (bitIdentical (oddOutput, wholeOutput));
    }
}
