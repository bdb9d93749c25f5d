#include "processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

// The processor from the outside, the way a host sees it: the road of a piece in its order, the
// tuner mode, the bypass switches and the host's bypass. The cutting of blocks at MIDI messages
// and what the processor reports to the host have files of their own.
namespace
{
constexpr double rate = 48000.0;

// The input meter's scale: two straight segments meeting at -12 dB.
float meterPosition (float db)
{
    const float position = db > -12.0f ? (db + 12.0f) * 0.0381971f + 0.54554546f : (db + 32.0f) * 0.022727273f + 0.091f;
    return juce::jlimit (0.0f, 1.0f, position);
}

// Rising zero crossings per second over a range of one channel.
double crossingFrequency (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    int crossings = 0;
    for (int i = start + 1; i < start + length; ++i)
        if (buffer.getSample (channel, i - 1) < 0.0f && buffer.getSample (channel, i) >= 0.0f)
            ++crossings;
    return crossings * rate / length;
}

struct GainCase
{
    float inputDb;
    float outputDb;
};

TEST (ProcessorEndToEnd, LinearRoadIsThePlainGainOfInputAndOutputFromTheFirstSample)
{
    // With nothing that shapes the sound in the road, what remains is the input gain, the
    // cabinet stage's trim for "no cabinet, no amplifier" and the output stage with its offset.
    // No ramp follows the preparation, so the very first sample already has the full gain.
    for (const auto& gains :
         { GainCase { 0.0f, 0.0f }, GainCase { 6.0f, -3.0f }, GainCase { -12.0f, 24.0f }, GainCase { 24.0f, -24.0f } })
    {
        ProcessorRig rig;
        ASSERT_TRUE (rig.isUsable());
        rig::makeRoadLinear (rig);
        rig.set ("input", gains.inputDb);
        rig.set ("output", gains.outputDb);
        rig.prepare (rate, 256);

        const auto input = rig::sine (2, 2048, rate, 440.0, 0.05f);
        const auto output = rig.run (input);
        const float gain = rig::dbToGain (gains.inputDb + gains.outputDb + rig::linearRoadOffsetDb);

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LT (rig::largestError (output, input, channel, channel, gain, 0, 2048),
                       2e-6f * std::max (1.0f, gain))
                << "input " << gains.inputDb << " dB, output " << gains.outputDb << " dB, channel " << channel;
    }
}

TEST (ProcessorEndToEnd, GainChangeRampsOverOnePieceAndALongBlockIsCutIntoPreparedPieces)
{
    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    rig::makeRoadLinear (rig);
    rig.prepare (rate, 256);

    juce::AudioBuffer<float> input (2, 300);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (input.getWritePointer (channel), 0.1f, 300);
    rig.run (input);

    // A 300-sample block after a move of "input" from 0 to +12 dB: the first piece of 256
    // samples ramps the gain, the remaining 44 samples hold it.
    rig.set ("input", 12.0f);
    const auto output = rig.run (input, 300);
    const float road = rig::dbToGain (rig::linearRoadOffsetDb);
    const float g1 = rig::dbToGain (12.0f);

    for (int i = 0; i < 300; ++i)
    {
        const float expected = 0.1f * road * (i < 256 ? 1.0f + i * (g1 - 1.0f) / 256.0f : g1);
        ASSERT_NEAR (output.getSample (0, i), expected, 1e-5f) << "sample " << i;
        ASSERT_EQ (output.getSample (1, i), output.getSample (0, i)) << "sample " << i;
    }
}

TEST (ProcessorEndToEnd, OutputMetersReadTheRoadAfterTheOutputGainAndInputMetersBeforeIt)
{
    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    rig::makeRoadLinear (rig);
    rig.set ("output", -24.0f);
    rig.prepare (rate, 256);
    rig.run (rig::sine (2, 48000 / 4, rate, 440.0, 0.5f));

    auto& processor = rig.processor();
    const float outputPeakDb = 20.0f * std::log10 (0.5f) - 24.0f + rig::linearRoadOffsetDb;
    EXPECT_NEAR (processor.outputMeterLeft.load(), (outputPeakDb + 36.0f) / 36.0f, 0.01f);
    EXPECT_NEAR (processor.outputMeterRight.load(), (outputPeakDb + 36.0f) / 36.0f, 0.01f);
    EXPECT_NEAR (processor.inputMeterLeft.load(), meterPosition (20.0f * std::log10 (0.5f)), 0.01f);
    EXPECT_NEAR (processor.inputMeterRight.load(), meterPosition (20.0f * std::log10 (0.5f)), 0.01f);
}

TEST (ProcessorEndToEnd, InputMetersFollowTheInputGainAndComeBeforeTheNoiseGate)
{
    // A gate threshold of 0 dB closes on a tone at -20 dBFS, yet the input meters show the tone
    // after its +6 dB of gain.
    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    rig::makeRoadLinear (rig);
    rig.set ("gatebypass", 0.0f);
    rig.set ("gate", 0.0f);
    rig.set ("input", 6.0f);
    rig.prepare (rate, 256);

    const auto input = rig::sine (2, 48000 / 2, rate, 1000.0, 0.05f);
    const auto output = rig.run (input);

    auto& processor = rig.processor();
    const float meteredDb = 20.0f * std::log10 (0.05f) + 6.0f;
    EXPECT_NEAR (processor.inputMeterLeft.load(), meterPosition (meteredDb), 0.005f);
    EXPECT_NEAR (processor.inputMeterRight.load(), meterPosition (meteredDb), 0.005f);
    EXPECT_LT (rig::rms (output, 0, 12000, 12000), 0.01f * rig::rms (input, 0, 12000, 12000));
}

struct GateCase
{
    float inputDb;
    bool gateBypassed;
    bool expectOpen;
};

TEST (ProcessorEndToEnd, NoiseGateActsOnTheSignalAfterTheInputGainUnlessBypassed)
{
    // A tone 21 dB below a -40 dB threshold (the gate reads mean squares): closed; raised by
    // +24 dB of input gain: open; with "gatebypass" on: passed unchanged. "bypass" keeps the rest
    // of the road out.
    for (const auto& gateCase :
         { GateCase { 0.0f, false, false }, GateCase { 24.0f, false, true }, GateCase { 0.0f, true, true } })
    {
        ProcessorRig rig;
        ASSERT_TRUE (rig.isUsable());
        rig.set ("bypass", 1.0f);
        rig.set ("gate", -40.0f);
        rig.set ("gatebypass", gateCase.gateBypassed ? 1.0f : 0.0f);
        rig.set ("input", gateCase.inputDb);
        rig.prepare (rate, 256);

        const auto input = rig::sine (2, 48000, rate, 1000.0, 0.00126f);
        const auto output = rig.run (input);
        const float gain = rig::dbToGain (gateCase.inputDb);
        const float ratio = rig::rms (output, 0, 24000, 24000) / (gain * rig::rms (input, 0, 24000, 24000));

        if (gateCase.expectOpen)
            EXPECT_NEAR (ratio, 1.0f, 0.01f)
                << "input " << gateCase.inputDb << " dB, gate bypassed " << gateCase.gateBypassed;
        else
            EXPECT_LT (ratio, 0.01f) << "input " << gateCase.inputDb << " dB";
    }
}

struct LayoutCase
{
    int inputs;
    int outputs;
};

TEST (ProcessorEndToEnd, BypassLeavesInputGainAndGateOnlyAndCopiesMonoToTheSecondOutput)
{
    // Every section on, the output level far down: "bypass" skips all of it.
    for (const auto& layout : { LayoutCase { 2, 2 }, LayoutCase { 1, 2 } })
    {
        ProcessorRig rig (layout.inputs, layout.outputs);
        ASSERT_TRUE (rig.isUsable());
        rig::switchEverySectionOn (rig);
        rig.set ("transposeon", 0.0f);
        rig.set ("gatebypass", 1.0f);
        rig.set ("bypass", 1.0f);
        rig.set ("input", 6.0f);
        rig.set ("output", -24.0f);
        rig.prepare (rate, 512);

        const auto input = rig::pluckedNotes (layout.inputs, 48000, rate);
        const auto output = rig.run (input);
        const float gain = rig::dbToGain (6.0f);

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LT (
                rig::largestError (output, input, channel, std::min (channel, layout.inputs - 1), gain, 0, 48000),
                1e-6f)
                << layout.inputs << " input channels, output " << channel;

        EXPECT_GT (rig.processor().outputMeterLeft.load(), 0.2f) << "output meters still run";
        EXPECT_GT (rig.processor().outputMeterRight.load(), 0.2f) << "output meters still run";
    }
}

TEST (ProcessorEndToEnd, BypassStillTransposes)
{
    ProcessorRig rig (1, 2);
    ASSERT_TRUE (rig.isUsable());
    rig.set ("bypass", 1.0f);
    rig.set ("gatebypass", 1.0f);
    rig.set ("transposeon", 1.0f);
    rig.set ("transpose", 12.0f);
    rig.prepare (rate, 256);

    const auto output = rig.run (rig::sine (1, 48000, rate, 220.0, 0.3f));

    EXPECT_NEAR (crossingFrequency (output, 0, 24000, 24000), 440.0, 10.0);
    EXPECT_LT (rig::largestError (output, output, 1, 0, 1.0f, 0, 48000), 1e-7f) << "mono input copied to both outputs";
}

TEST (ProcessorEndToEnd, TunerModeSilencesTheOutputAndPublishesThePitch)
{
    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    rig.set ("input", 12.0f);
    rig.prepare (rate, 256);
    auto& processor = rig.processor();

    rig.run (rig::sine (2, 48000 / 4, rate, 440.0, 0.3f));
    const float meterBefore = processor.outputMeterLeft.load();
    ASSERT_GT (meterBefore, 0.1f) << "the start-up road sounds";
    EXPECT_EQ (processor.tunerFrequency.load(), 0.0f);

    processor.tunerActive.store (true);
    const auto tone = rig::sine (2, 48000 / 2, rate, 440.0, 0.3f);
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    for (int piece = 0; piece < 48000 / 2 / 256; ++piece)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, tone, channel, piece * 256, 256);
        processor.processBlock (block, midi);

        ASSERT_EQ (block.getMagnitude (0, 256), 0.0f) << "piece " << piece;
        if (piece < 10)
        {
            EXPECT_NEAR (processor.outputMeterLeft.load(), meterBefore * std::pow (0.9f, piece + 1.0f), 1e-5f);
        }
    }

    EXPECT_NEAR (processor.tunerFrequency.load(), 440.0f, 1.0f);
    EXPECT_EQ (processor.tunerNote.load(), 69);
    EXPECT_LT (std::abs (processor.tunerCents.load()), 4.0f);
    // The tuner reads the untouched input: no input gain before its meters.
    EXPECT_NEAR (processor.inputMeterLeft.load(), meterPosition (20.0f * std::log10 (0.3f)), 0.01f);

    processor.tunerActive.store (false);
    processor.processBlock (block, midi);
    EXPECT_EQ (processor.tunerFrequency.load(), 0.0f);
    EXPECT_EQ (processor.tunerNote.load(), -1);
    EXPECT_GT (block.getMagnitude (0, 256), 0.0f);
}

TEST (ProcessorEndToEnd, PedalBypassTakesEveryPedalOutOfTheRoad)
{
    const auto input = rig::sine (2, 48000 / 2, rate, 220.0, 0.2f);
    const float gain = rig::dbToGain (rig::linearRoadOffsetDb);

    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    rig::makeRoadLinear (rig);
    rig.set ("pedalChain", 1.0f); // Scream in slot 1
    rig.set ("p1On", 1.0f);
    rig.set ("p1Drive", 1.0f);
    rig.set ("p1Mix", 1.0f);
    rig.prepare (rate, 256);

    const auto driven = rig.run (input);
    EXPECT_GT (rig::largestError (driven, input, 0, 0, gain, 12000, 12000), 0.05f) << "the pedal shapes the sound";

    // Switched in the middle of play: the pedal fades out, then the board passes the signal
    // untouched, on both channels.
    rig.set ("pedalbypass", 1.0f);
    const auto bypassed = rig.run (input);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_LT (rig::largestError (bypassed, input, channel, channel, gain, 4800, 19200), 1e-6f)
            << "channel " << channel;
}

TEST (ProcessorEndToEnd, AmpBypassTakesPreGainModelAndEqualiserOut)
{
    const auto input = rig::pluckedNotes (2, 48000 / 2, rate);
    const float gain = rig::dbToGain (rig::linearRoadOffsetDb);

    ProcessorRig withAmplifier;
    ASSERT_TRUE (withAmplifier.isUsable());
    rig::makeRoadLinear (withAmplifier);
    withAmplifier.set ("ampbypass", 0.0f);
    withAmplifier.prepare (rate, 256);
    const auto amplified = withAmplifier.run (input);
    EXPECT_GT (rig::largestError (amplified, input, 0, 0, gain, 0, 24000), 0.01f)
        << "the amplifier section did not change the sound: are amplifier models embedded?";

    ProcessorRig bypassed;
    ASSERT_TRUE (bypassed.isUsable());
    rig::makeRoadLinear (bypassed);
    bypassed.set ("pre", 12.0f);
    bypassed.set ("eq_low", 12.0f);
    bypassed.set ("presence", 12.0f);
    bypassed.prepare (rate, 256);
    const auto output = bypassed.run (input);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_LT (rig::largestError (output, input, channel, channel, gain, 0, 24000), 1e-6f) << "channel " << channel;
}

TEST (ProcessorEndToEnd, MonoInputReachesBothOutputsAlikeUpToTheEffects)
{
    for (float ampBypass : { 0.0f, 1.0f })
    {
        ProcessorRig rig (1, 2);
        ASSERT_TRUE (rig.isUsable());
        rig.set ("ampbypass", ampBypass);
        rig.set ("irenable", 1.0f);
        rig.set ("irChoice", 1.0f);
        rig.prepare (rate, 256);

        const auto output = rig.run (rig::pluckedNotes (1, 48000 / 2, rate));
        EXPECT_GT (output.getMagnitude (0, 0, 24000), 1e-3f) << "ampbypass " << ampBypass;
        EXPECT_EQ (rig::largestError (output, output, 1, 0, 1.0f, 0, 24000), 0.0f) << "ampbypass " << ampBypass;
    }
}

TEST (ProcessorEndToEnd, FxBypassFadesTheEffectsOutInsteadOfCuttingThem)
{
    // An echo with a long tail after a short burst; "fxbypass" switched on in the middle of the
    // second repeat lets the repeat fade over a few milliseconds, and then nothing is left.
    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    rig::makeRoadLinear (rig);
    rig.set ("fx1On", 1.0f);
    rig.set ("fx1Time", (0.25f - 0.04f) / 1.16f); // a delay of 0.25 s, where the echo's delay starts
    rig.set ("fx1Feedback", 0.6f);
    rig.set ("fx1Mix", 1.0f);
    rig.set ("fx1PingPong", 0.0f);
    rig.prepare (rate, 64);

    auto burst = rig::sine (2, 48000, rate, 1000.0, 0.3f);
    for (int channel = 0; channel < 2; ++channel)
        burst.clear (channel, 4800, 48000 - 4800);

    const int delay = static_cast<int> (std::lround (0.25 * rate));
    const int switchAt = 2 * delay + 2400 - (2 * delay + 2400) % 64;
    juce::AudioBuffer<float> before (2, switchAt);
    for (int channel = 0; channel < 2; ++channel)
        before.copyFrom (channel, 0, burst, channel, 0, switchAt);
    const auto ringing = rig.run (before);

    rig.set ("fxbypass", 1.0f);
    juce::AudioBuffer<float> after (2, 48000 - switchAt);
    after.clear();
    const auto fading = rig.run (after);

    for (int channel = 0; channel < 2; ++channel)
    {
        const float repeatLevel = rig::rms (ringing, channel, switchAt - 48, 48);
        ASSERT_GT (repeatLevel, 1e-3f) << "the second repeat sounds, channel " << channel;
        EXPECT_GT (rig::rms (fading, channel, 0, 48), 0.5f * repeatLevel)
            << "the tail is cut, not faded, channel " << channel;
        EXPECT_LT (rig::rms (fading, channel, 48 * 40, 48), 0.02f * repeatLevel)
            << "the tail does not fade within tens of ms, channel " << channel;
        EXPECT_LT (fading.getMagnitude (channel, delay, 48000 - switchAt - delay), 1e-5f)
            << "repeats after the fade, channel " << channel;
    }
}

TEST (ProcessorEndToEnd, EffectsComeAfterTheCabinetSoACabinetSwitchLeavesTheirTailsRinging)
{
    // A change of cabinet goes silent for a while between the old response and the new one.
    // The echo comes after the cabinet, so its tail rings on through that silence.
    ProcessorRig rig;
    ASSERT_TRUE (rig.isUsable());
    rig::makeRoadLinear (rig);
    rig.set ("irenable", 1.0f);
    rig.set ("irChoice", 1.0f);
    rig.set ("fx1On", 1.0f);
    rig.set ("fx1Time", (0.25f - 0.04f) / 1.16f);
    rig.set ("fx1Feedback", 0.6f);
    rig.set ("fx1Mix", 1.0f);
    rig.set ("fx1PingPong", 0.0f);
    rig.prepare (rate, 64); // the responses are complete when preparation returns

    auto tone = rig::sine (2, 48000, rate, 500.0, 0.3f);
    for (int channel = 0; channel < 2; ++channel)
        tone.clear (channel, 14400, 48000 - 14400);
    juce::AudioBuffer<float> first (2, 19200);
    juce::AudioBuffer<float> rest (2, 48000 - 19200);
    for (int channel = 0; channel < 2; ++channel)
    {
        first.copyFrom (channel, 0, tone, channel, 0, 19200);
        rest.copyFrom (channel, 0, tone, channel, 19200, 48000 - 19200);
    }
    rig.run (first);

    rig.set ("irChoice", 2.0f);
    const auto output = rig.run (rest);
    for (int piece = 0; piece < 14400 / 64; ++piece)
        ASSERT_GT (rig::rms (output, 0, piece * 64, 64), 1e-4f) << "silent piece " << piece << " after the switch";
}

TEST (ProcessorEndToEnd, HostBypassPassesTheInputUnchangedAndCopiesMono)
{
    for (const auto& layout : { LayoutCase { 2, 2 }, LayoutCase { 1, 2 }, LayoutCase { 1, 1 } })
    {
        ProcessorRig rig (layout.inputs, layout.outputs);
        ASSERT_TRUE (rig.isUsable());
        rig::switchEverySectionOn (rig);
        rig.prepare (rate, 512);

        const auto input = rig::pluckedNotes (layout.inputs, 512, rate);
        juce::AudioBuffer<float> buffer (rig.bufferChannels(), 512);
        buffer.clear();
        for (int channel = 0; channel < layout.inputs; ++channel)
            buffer.copyFrom (channel, 0, input, channel, 0, 512);

        juce::MidiBuffer midi;
        rig.processor().processBlockBypassed (buffer, midi);

        for (int channel = 0; channel < layout.outputs; ++channel)
            EXPECT_EQ (rig::largestError (buffer, input, channel, std::min (channel, layout.inputs - 1), 1.0f, 0, 512),
                       0.0f)
                << layout.inputs << " -> " << layout.outputs << ", channel " << channel;
        EXPECT_EQ (rig.processor().inputMeterLeft.load(), 0.0f) << "no processor state changes";
        EXPECT_EQ (rig.processor().outputMeterLeft.load(), 0.0f) << "no processor state changes";
    }
}
} // namespace
