/*
 * Checks the timing and the smoothness of the bypass roads by playing blocks through a whole
 * processor. The first test sends an impulse down each road and compares the position of the
 * output peak with the reported latency. The second toggles a bypass under a steady sine and
 * compares the largest sample-to-sample step around each switch with a limit computed from the
 * settled roads. Both play through runBlocks, which keeps the processor's state between calls, so
 * successive calls form one continuous performance.
 */
#include "processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>

// Every road that skips the amplifier keeps the time of the road through it: the host delays
// the other tracks by the latency the processor reports, so a bypassed track must come out just
// as late. And the switches fade from one road to the other rather than cut.
namespace
{
enum class Bypass
{
    wholeChain, // "bypass"
    amplifier,  // "ampbypass"
    host        // processBlockBypassed
};

const char* nameOf (Bypass bypass)
{
    switch (bypass)
    {
        case Bypass::wholeChain:
            return "bypass";
        case Bypass::amplifier:
            return "ampbypass";
        case Bypass::host:
            return "host bypass";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

// Also the size passed to prepare, so no piece is longer than the processor was prepared for.
constexpr int block = 256;

juce::AudioBuffer<float> runBlocks (ProcessorRig& rig, const juce::AudioBuffer<float>& input, bool hostBypass)
{
    auto output = input;
    juce::MidiBuffer midi;
    for (int start = 0; start < output.getNumSamples(); start += block)
    {
        // Refers to the output's memory, so each block is replaced in place; the last piece is
        // shorter when the length is no multiple of 256.
        juce::AudioBuffer<float> piece (output.getArrayOfWritePointers(),
                                        output.getNumChannels(),
                                        start,
                                        std::min (block, output.getNumSamples() - start));
        if (hostBypass)
            rig.processor().processBlockBypassed (piece, midi);
        else
            rig.processor().processBlock (piece, midi);
    }
    return output;
}

} // namespace

TEST (ProcessorBypassRoads, AnImpulseThroughEachBypassComesOutAtTheReportedLatency)
{
    for (const double rate : { 44100.0, 88200.0, 96000.0 })
        for (const auto bypass : { Bypass::wholeChain, Bypass::amplifier, Bypass::host })
        {
            ProcessorRig rig;
            ASSERT_TRUE (rig.isUsable());
            rig::makeRoadLinear (rig);
            // Set after makeRoadLinear so that these values are the ones in force, and before
            // prepare so that no switch happens during the run. For the host's bypass both
            // parameters stay off.
            rig.set ("bypass", bypass == Bypass::wholeChain ? 1.0f : 0.0f);
            rig.set ("ampbypass", bypass == Bypass::amplifier ? 1.0f : 0.0f);
            rig.prepare (rate, block);
            const int latency = rig.processor().getLatencySamples();
            // With a latency of zero, a bypass that did not delay at all would pass.
            ASSERT_GT (latency, 0) << rate;

            constexpr int impulseAt = 3000;
            juce::AudioBuffer<float> input (2, 8192);
            input.clear();
            input.setSample (0, impulseAt, 0.5f);
            input.setSample (1, impulseAt, 0.5f);
            const auto output = runBlocks (rig, input, bypass == Bypass::host);

            for (int channel = 0; channel < 2; ++channel)
            {
                // The first of equally loud samples wins. Silence leaves the index at 0, which
                // gives -3000 and fails the comparison.
                int loudest = 0;
                for (int i = 0; i < output.getNumSamples(); ++i)
                    if (std::abs (output.getSample (channel, i)) > std::abs (output.getSample (channel, loudest)))
                        loudest = i;
                EXPECT_EQ (loudest - impulseAt, latency)
                    << nameOf (bypass) << " at " << rate << " Hz, channel " << channel;
                // Rules out a peak that is only residue: the impulse went in at 0.5.
                EXPECT_GT (std::abs (output.getSample (channel, loudest)), 0.1f) << nameOf (bypass) << " at " << rate;
            }
        }
}

TEST (ProcessorBypassRoads, TogglingABypassUnderASineStepsNoMoreThanAFadeWould)
{
    constexpr double rate = 44100.0;
    for (const auto bypass : { Bypass::wholeChain, Bypass::amplifier })
    {
        const char* parameter = bypass == Bypass::wholeChain ? "bypass" : "ampbypass";
        ProcessorRig rig;
        ASSERT_TRUE (rig.isUsable());
        rig.set ("gatebypass", 1.0f);
        rig.set ("ampbypass", 0.0f);
        rig.set ("bypass", 0.0f);
        rig.set ("irenable", 1.0f);
        rig.prepare (rate, block);

        const int length = block * 120;
        // Made in one go and cut up afterwards, so the phase runs on across the switches and any
        // larger step comes from the processor.
        const auto sine = rig::sine (2, length, rate, 440.0, 0.3f);
        juce::AudioBuffer<float> output (2, length);
        // On for blocks 40 to 79, so the road changes twice; each road settles for 40 blocks.
        for (int part = 0; part < 3; ++part)
        {
            // The switches fall at samples 10240 and 20480, between two calls of runBlocks.
            rig.set (parameter, part == 1 ? 1.0f : 0.0f);
            juce::AudioBuffer<float> input (2, block * 40);
            for (int channel = 0; channel < 2; ++channel)
                input.copyFrom (channel, 0, sine, channel, part * block * 40, block * 40);
            const auto played = runBlocks (rig, input, false);
            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom (channel, part * block * 40, played, channel, 0, block * 40);
        }

        // Each road's own largest step, once it has settled, and a fade's share of the jump
        // between the two roads (the fade runs 8 ms).
        const float processedStep = rig::largestStep (output, block * 20, block * 40);
        const float bypassedStep = rig::largestStep (output, block * 60, block * 80);
        // An upper bound for the distance between the roads: the processed peak plus the sine's
        // amplitude of 0.3, as if they met with opposite signs.
        float largestJump = 0.0f;
        for (int i = block * 20; i < block * 40; ++i)
            largestJump = std::max (largestJump, std::abs (output.getSample (0, i)) + 0.3f);
        // 8 ms are about 353 samples, so a jump of 0.8 would add about 0.0023 per sample.
        const float fadeStep = largestJump / static_cast<float> (0.008 * rate);
        // The signal moves by itself during the fade, so the steeper road's own step is allowed on
        // top of twice the fade's share.
        const float allowed = std::max (processedStep, bypassedStep) + 2.0f * fadeStep;

        // The window opens one block before the switch and closes 512 samples after it, which is
        // longer than the fade.
        for (const int change : { block * 40, block * 80 })
            EXPECT_LE (rig::largestStep (output, change - block, change + 2 * block), allowed)
                << parameter << " switched at sample " << change << "; steps of the roads " << processedStep << " and "
                << bypassedStep;
    }
}
