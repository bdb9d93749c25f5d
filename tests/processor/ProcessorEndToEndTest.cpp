#include "processor/ProcessorRig.h"
#include "support/DelayMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

// The processor from the outside, the way a host sees it: the road of a piece in its order, the
// tuner mode, the bypass switches, the host's bypass, the cutting of blocks at MIDI messages, the
// latency and the tail.
namespace
{
constexpr double rate = 48000.0;

// The input meter's scale: two straight segments meeting at -12 dB.
float meterPosition(float db)
{
    const float position = db > -12.0f ? (db + 12.0f) * 0.0381971f + 0.54554546f : (db + 32.0f) * 0.022727273f + 0.091f;
    return juce::jlimit(0.0f, 1.0f, position);
}

// Rising zero crossings per second over a range of one channel.
double crossingFrequency(const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    int crossings = 0;
    for (int i = start + 1; i < start + length; ++i)
        if (buffer.getSample(channel, i - 1) < 0.0f && buffer.getSample(channel, i) >= 0.0f)
            ++crossings;
    return crossings * rate / length;
}

struct GainCase
{
    float inputDb;
    float outputDb;
};

TEST(ProcessorEndToEnd, LinearRoadIsThePlainGainOfInputAndOutputFromTheFirstSample)
{
    // With nothing that shapes the sound in the road, what remains is the input gain, the
    // cabinet stage's trim for "no cabinet, no amplifier" and the output stage with its offset.
    // No ramp follows the preparation, so the very first sample already has the full gain.
    for (const auto& gains : { GainCase { 0.0f, 0.0f }, GainCase { 6.0f, -3.0f }, GainCase { -12.0f, 24.0f },
                               GainCase { 24.0f, -24.0f } })
    {
        ProcessorRig rig;
        ASSERT_TRUE(rig.isUsable());
        rig::makeRoadLinear(rig);
        rig.set("input", gains.inputDb);
        rig.set("output", gains.outputDb);
        rig.prepare(rate, 256);

        const auto input = rig::sine(2, 2048, rate, 440.0, 0.05f);
        const auto output = rig.run(input);
        const float gain = rig::dbToGain(gains.inputDb + gains.outputDb + rig::linearRoadOffsetDb);

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LT(rig::largestError(output, input, channel, channel, gain, 0, 2048), 2e-6f * std::max(1.0f, gain))
                << "input " << gains.inputDb << " dB, output " << gains.outputDb << " dB, channel " << channel;
    }
}

TEST(ProcessorEndToEnd, GainChangeRampsOverOnePieceAndALongBlockIsCutIntoPreparedPieces)
{
    ProcessorRig rig;
    ASSERT_TRUE(rig.isUsable());
    rig::makeRoadLinear(rig);
    rig.prepare(rate, 256);

    juce::AudioBuffer<float> input(2, 300);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill(input.getWritePointer(channel), 0.1f, 300);
    rig.run(input);

    // A 300-sample block after a move of "input" from 0 to +12 dB: the first piece of 256
    // samples ramps the gain, the remaining 44 samples hold it.
    rig.set("input", 12.0f);
    const auto output = rig.run(input, 300);
    const float road = rig::dbToGain(rig::linearRoadOffsetDb);
    const float g1 = rig::dbToGain(12.0f);

    for (int i = 0; i < 300; ++i)
    {
        const float expected = 0.1f * road * (i < 256 ? 1.0f + i * (g1 - 1.0f) / 256.0f : g1);
        ASSERT_NEAR(output.getSample(0, i), expected, 1e-5f) << "sample " << i;
        ASSERT_EQ(output.getSample(1, i), output.getSample(0, i)) << "sample " << i;
    }
}

TEST(ProcessorEndToEnd, OutputMetersReadTheRoadAfterTheOutputGainAndInputMetersBeforeIt)
{
    ProcessorRig rig;
    ASSERT_TRUE(rig.isUsable());
    rig::makeRoadLinear(rig);
    rig.set("output", -24.0f);
    rig.prepare(rate, 256);
    rig.run(rig::sine(2, 48000 / 4, rate, 440.0, 0.5f));

    auto& processor = rig.processor();
    const float outputPeakDb = 20.0f * std::log10(0.5f) - 24.0f + rig::linearRoadOffsetDb;
    EXPECT_NEAR(processor.outputMeterLeft.load(), (outputPeakDb + 36.0f) / 36.0f, 0.01f);
    EXPECT_NEAR(processor.outputMeterRight.load(), (outputPeakDb + 36.0f) / 36.0f, 0.01f);
    EXPECT_NEAR(processor.inputMeterLeft.load(), meterPosition(20.0f * std::log10(0.5f)), 0.01f);
    EXPECT_NEAR(processor.inputMeterRight.load(), meterPosition(20.0f * std::log10(0.5f)), 0.01f);
}

TEST(ProcessorEndToEnd, InputMetersFollowTheInputGainAndComeBeforeTheNoiseGate)
{
    // A gate threshold of 0 dB closes on a tone at -20 dBFS, yet the input meters show the tone
    // after its +6 dB of gain.
    ProcessorRig rig;
    ASSERT_TRUE(rig.isUsable());
    rig::makeRoadLinear(rig);
    rig.set("gatebypass", 0.0f);
    rig.set("gate", 0.0f);
    rig.set("input", 6.0f);
    rig.prepare(rate, 256);

    const auto input = rig::sine(2, 48000 / 2, rate, 1000.0, 0.05f);
    const auto output = rig.run(input);

    auto& processor = rig.processor();
    const float meteredDb = 20.0f * std::log10(0.05f) + 6.0f;
    EXPECT_NEAR(processor.inputMeterLeft.load(), meterPosition(meteredDb), 0.005f);
    EXPECT_NEAR(processor.inputMeterRight.load(), meterPosition(meteredDb), 0.005f);
    EXPECT_LT(rig::rms(output, 0, 12000, 12000), 0.01f * rig::rms(input, 0, 12000, 12000));
}

struct GateCase
{
    float inputDb;
    bool gateBypassed;
    bool expectOpen;
};

TEST(ProcessorEndToEnd, NoiseGateActsOnTheSignalAfterTheInputGainUnlessBypassed)
{
    // A tone 21 dB below a -40 dB threshold (the gate reads mean squares): closed; raised by
    // +24 dB of input gain: open; with "gatebypass" on: passed unchanged. "bypass" keeps the rest
    // of the road out.
    for (const auto& gateCase : { GateCase { 0.0f, false, false }, GateCase { 24.0f, false, true },
                                  GateCase { 0.0f, true, true } })
    {
        ProcessorRig rig;
        ASSERT_TRUE(rig.isUsable());
        rig.set("bypass", 1.0f);
        rig.set("gate", -40.0f);
        rig.set("gatebypass", gateCase.gateBypassed ? 1.0f : 0.0f);
        rig.set("input", gateCase.inputDb);
        rig.prepare(rate, 256);

        const auto input = rig::sine(2, 48000, rate, 1000.0, 0.00126f);
        const auto output = rig.run(input);
        const float gain = rig::dbToGain(gateCase.inputDb);
        const float ratio = rig::rms(output, 0, 24000, 24000) / (gain * rig::rms(input, 0, 24000, 24000));

        if (gateCase.expectOpen)
            EXPECT_NEAR(ratio, 1.0f, 0.01f) << "input " << gateCase.inputDb << " dB, gate bypassed " << gateCase.gateBypassed;
        else
            EXPECT_LT(ratio, 0.01f) << "input " << gateCase.inputDb << " dB";
    }
}

struct LayoutCase
{
    int inputs;
    int outputs;
};

TEST(ProcessorEndToEnd, BypassLeavesInputGainAndGateOnlyAndCopiesMonoToTheSecondOutput)
{
    // Every section on, the output level far down: "bypass" skips all of it.
    for (const auto& layout : { LayoutCase { 2, 2 }, LayoutCase { 1, 2 } })
    {
        ProcessorRig rig(layout.inputs, layout.outputs);
        ASSERT_TRUE(rig.isUsable());
        rig::switchEverySectionOn(rig);
        rig.set("transposeon", 0.0f);
        rig.set("gatebypass", 1.0f);
        rig.set("bypass", 1.0f);
        rig.set("input", 6.0f);
        rig.set("output", -24.0f);
        rig.prepare(rate, 512);

        const auto input = rig::pluckedNotes(layout.inputs, 48000, rate);
        const auto output = rig.run(input);
        const float gain = rig::dbToGain(6.0f);

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LT(rig::largestError(output, input, channel, std::min(channel, layout.inputs - 1), gain, 0, 48000), 1e-6f)
                << layout.inputs << " input channels, output " << channel;

        EXPECT_GT(rig.processor().outputMeterLeft.load(), 0.2f) << "output meters still run";
        EXPECT_GT(rig.processor().outputMeterRight.load(), 0.2f) << "output meters still run";
    }
}

TEST(ProcessorEndToEnd, BypassStillTransposes)
{
    ProcessorRig rig(1, 2);
    ASSERT_TRUE(rig.isUsable());
    rig.set("bypass", 1.0f);
    rig.set("gatebypass", 1.0f);
    rig.set("transposeon", 1.0f);
    rig.set("transpose", 12.0f);
    rig.prepare(rate, 256);

    const auto output = rig.run(rig::sine(1, 48000, rate, 220.0, 0.3f));

    EXPECT_NEAR(crossingFrequency(output, 0, 24000, 24000), 440.0, 10.0);
    EXPECT_LT(rig::largestError(output, output, 1, 0, 1.0f, 0, 48000), 1e-7f) << "mono input copied to both outputs";
}

TEST(ProcessorEndToEnd, TunerModeSilencesTheOutputAndPublishesThePitch)
{
    ProcessorRig rig;
    ASSERT_TRUE(rig.isUsable());
    rig.set("input", 12.0f);
    rig.prepare(rate, 256);
    auto& processor = rig.processor();

    rig.run(rig::sine(2, 48000 / 4, rate, 440.0, 0.3f));
    const float meterBefore = processor.outputMeterLeft.load();
    ASSERT_GT(meterBefore, 0.1f) << "the start-up road sounds";
    EXPECT_EQ(processor.tunerFrequency.load(), 0.0f);

    processor.tunerActive.store(true);
    const auto tone = rig::sine(2, 48000 / 2, rate, 440.0, 0.3f);
    juce::AudioBuffer<float> block(2, 256);
    juce::MidiBuffer midi;
    for (int piece = 0; piece < 48000 / 2 / 256; ++piece)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom(channel, 0, tone, channel, piece * 256, 256);
        processor.processBlock(block, midi);

        ASSERT_EQ(block.getMagnitude(0, 256), 0.0f) << "piece " << piece;
        if (piece < 10)
        {
            EXPECT_NEAR(processor.outputMeterLeft.load(), meterBefore * std::pow(0.9f, piece + 1.0f), 1e-5f);
        }
    }

    EXPECT_NEAR(processor.tunerFrequency.load(), 440.0f, 1.0f);
    EXPECT_EQ(processor.tunerNote.load(), 69);
    EXPECT_LT(std::abs(processor.tunerCents.load()), 4.0f);
    // The tuner reads the untouched input: no input gain before its meters.
    EXPECT_NEAR(processor.inputMeterLeft.load(), meterPosition(20.0f * std::log10(0.3f)), 0.01f);

    processor.tunerActive.store(false);
    processor.processBlock(block, midi);
    EXPECT_EQ(processor.tunerFrequency.load(), 0.0f);
    EXPECT_EQ(processor.tunerNote.load(), -1);
    EXPECT_GT(block.getMagnitude(0, 256), 0.0f);
}

TEST(ProcessorEndToEnd, PedalBypassTakesEveryPedalOutOfTheRoad)
{
    const auto input = rig::sine(2, 48000 / 2, rate, 220.0, 0.2f);
    const float gain = rig::dbToGain(rig::linearRoadOffsetDb);

    ProcessorRig rig;
    ASSERT_TRUE(rig.isUsable());
    rig::makeRoadLinear(rig);
    rig.set("pedalChain", 1.0f); // Scream in slot 1
    rig.set("p1On", 1.0f);
    rig.set("p1Drive", 1.0f);
    rig.set("p1Mix", 1.0f);
    rig.prepare(rate, 256);

    const auto driven = rig.run(input);
    EXPECT_GT(rig::largestError(driven, input, 0, 0, gain, 12000, 12000), 0.05f) << "the pedal shapes the sound";

    // Switched in the middle of play: the pedal fades out, then the board passes the signal
    // untouched, on both channels.
    rig.set("pedalbypass", 1.0f);
    const auto bypassed = rig.run(input);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_LT(rig::largestError(bypassed, input, channel, channel, gain, 4800, 19200), 1e-6f) << "channel " << channel;
}

TEST(ProcessorEndToEnd, AmpBypassTakesPreGainModelAndEqualiserOut)
{
    const auto input = rig::pluckedNotes(2, 48000 / 2, rate);
    const float gain = rig::dbToGain(rig::linearRoadOffsetDb);

    ProcessorRig withAmplifier;
    ASSERT_TRUE(withAmplifier.isUsable());
    rig::makeRoadLinear(withAmplifier);
    withAmplifier.set("ampbypass", 0.0f);
    withAmplifier.prepare(rate, 256);
    const auto amplified = withAmplifier.run(input);
    EXPECT_GT(rig::largestError(amplified, input, 0, 0, gain, 0, 24000), 0.01f)
        << "the amplifier section did not change the sound: are amplifier models embedded?";

    ProcessorRig bypassed;
    ASSERT_TRUE(bypassed.isUsable());
    rig::makeRoadLinear(bypassed);
    bypassed.set("pre", 12.0f);
    bypassed.set("eq_low", 12.0f);
    bypassed.set("presence", 12.0f);
    bypassed.prepare(rate, 256);
    const auto output = bypassed.run(input);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_LT(rig::largestError(output, input, channel, channel, gain, 0, 24000), 1e-6f) << "channel " << channel;
}

TEST(ProcessorEndToEnd, MonoInputReachesBothOutputsAlikeUpToTheEffects)
{
    for (float ampBypass : { 0.0f, 1.0f })
    {
        ProcessorRig rig(1, 2);
        ASSERT_TRUE(rig.isUsable());
        rig.set("ampbypass", ampBypass);
        rig.set("irenable", 1.0f);
        rig.set("irChoice", 1.0f);
        rig.prepare(rate, 256);

        const auto output = rig.run(rig::pluckedNotes(1, 48000 / 2, rate));
        EXPECT_GT(output.getMagnitude(0, 0, 24000), 1e-3f) << "ampbypass " << ampBypass;
        EXPECT_EQ(rig::largestError(output, output, 1, 0, 1.0f, 0, 24000), 0.0f) << "ampbypass " << ampBypass;
    }
}

TEST(ProcessorEndToEnd, FxBypassFadesTheEffectsOutInsteadOfCuttingThem)
{
    // An echo with a long tail after a short burst; "fxbypass" switched on in the middle of the
    // second repeat lets the repeat fade over a few milliseconds, and then nothing is left.
    ProcessorRig rig;
    ASSERT_TRUE(rig.isUsable());
    rig::makeRoadLinear(rig);
    rig.set("fx1On", 1.0f);
    rig.set("fx1Time", (0.25f - 0.04f) / 1.16f); // a delay of 0.25 s, where the echo's delay starts
    rig.set("fx1Feedback", 0.6f);
    rig.set("fx1Mix", 1.0f);
    rig.set("fx1PingPong", 0.0f);
    rig.prepare(rate, 64);

    auto burst = rig::sine(2, 48000, rate, 1000.0, 0.3f);
    for (int channel = 0; channel < 2; ++channel)
        burst.clear(channel, 4800, 48000 - 4800);

    const int delay = static_cast<int>(std::lround(0.25 * rate));
    const int switchAt = 2 * delay + 2400 - (2 * delay + 2400) % 64;
    juce::AudioBuffer<float> before(2, switchAt);
    for (int channel = 0; channel < 2; ++channel)
        before.copyFrom(channel, 0, burst, channel, 0, switchAt);
    const auto ringing = rig.run(before);

    rig.set("fxbypass", 1.0f);
    juce::AudioBuffer<float> after(2, 48000 - switchAt);
    after.clear();
    const auto fading = rig.run(after);

    for (int channel = 0; channel < 2; ++channel)
    {
        const float repeatLevel = rig::rms(ringing, channel, switchAt - 48, 48);
        ASSERT_GT(repeatLevel, 1e-3f) << "the second repeat sounds, channel " << channel;
        EXPECT_GT(rig::rms(fading, channel, 0, 48), 0.5f * repeatLevel) << "the tail is cut, not faded, channel " << channel;
        EXPECT_LT(rig::rms(fading, channel, 48 * 40, 48), 0.02f * repeatLevel)
            << "the tail does not fade within tens of ms, channel " << channel;
        EXPECT_LT(fading.getMagnitude(channel, delay, 48000 - switchAt - delay), 1e-5f)
            << "repeats after the fade, channel " << channel;
    }
}

TEST(ProcessorEndToEnd, EffectsComeAfterTheCabinetSoACabinetSwitchLeavesTheirTailsRinging)
{
    // A change of cabinet goes silent for a while between the old response and the new one.
    // The echo comes after the cabinet, so its tail rings on through that silence.
    ProcessorRig rig;
    ASSERT_TRUE(rig.isUsable());
    rig::makeRoadLinear(rig);
    rig.set("irenable", 1.0f);
    rig.set("irChoice", 1.0f);
    rig.set("fx1On", 1.0f);
    rig.set("fx1Time", (0.25f - 0.04f) / 1.16f);
    rig.set("fx1Feedback", 0.6f);
    rig.set("fx1Mix", 1.0f);
    rig.set("fx1PingPong", 0.0f);
    rig.prepare(rate, 64); // the responses are complete when preparation returns

    auto tone = rig::sine(2, 48000, rate, 500.0, 0.3f);
    for (int channel = 0; channel < 2; ++channel)
        tone.clear(channel, 14400, 48000 - 14400);
    juce::AudioBuffer<float> first(2, 19200);
    juce::AudioBuffer<float> rest(2, 48000 - 19200);
    for (int channel = 0; channel < 2; ++channel)
    {
        first.copyFrom(channel, 0, tone, channel, 0, 19200);
        rest.copyFrom(channel, 0, tone, channel, 19200, 48000 - 19200);
    }
    rig.run(first);

    rig.set("irChoice", 2.0f);
    const auto output = rig.run(rest);
    for (int piece = 0; piece < 14400 / 64; ++piece)
        ASSERT_GT(rig::rms(output, 0, piece * 64, 64), 1e-4f) << "silent piece " << piece << " after the switch";
}

TEST(ProcessorEndToEnd, HostBypassPassesTheInputUnchangedAndCopiesMono)
{
    for (const auto& layout : { LayoutCase { 2, 2 }, LayoutCase { 1, 2 }, LayoutCase { 1, 1 } })
    {
        ProcessorRig rig(layout.inputs, layout.outputs);
        ASSERT_TRUE(rig.isUsable());
        rig::switchEverySectionOn(rig);
        rig.prepare(rate, 512);

        const auto input = rig::pluckedNotes(layout.inputs, 512, rate);
        juce::AudioBuffer<float> buffer(rig.bufferChannels(), 512);
        buffer.clear();
        for (int channel = 0; channel < layout.inputs; ++channel)
            buffer.copyFrom(channel, 0, input, channel, 0, 512);

        juce::MidiBuffer midi;
        rig.processor().processBlockBypassed(buffer, midi);

        for (int channel = 0; channel < layout.outputs; ++channel)
            EXPECT_EQ(rig::largestError(buffer, input, channel, std::min(channel, layout.inputs - 1), 1.0f, 0, 512), 0.0f)
                << layout.inputs << " -> " << layout.outputs << ", channel " << channel;
        EXPECT_EQ(rig.processor().inputMeterLeft.load(), 0.0f) << "no processor state changes";
        EXPECT_EQ(rig.processor().outputMeterLeft.load(), 0.0f) << "no processor state changes";
    }
}

// Blocks are cut at the MIDI messages that the learn table wants. The road is the input gain
// alone ("bypass" with the gate off), so the ramp of a gain change shows where each piece starts
// and ends: a gain reached at the end of a piece holds from there.
class ProcessorMidiSplitting : public ::testing::Test
{
protected:
    static constexpr int block = 256;
    static constexpr float level = 0.1f;

    void SetUp() override
    {
        ASSERT_TRUE(rig.isUsable());
        rig.set("bypass", 1.0f);
        rig.set("gatebypass", 1.0f);
        rig.prepare(rate, block);
    }

    MidiBindingTable& table() { return rig.processor().midiBindings; }

    // One block of a constant input with these messages; returns channel 0 of the output over
    // the input level, which is the input gain sample by sample.
    std::vector<float> gainsOfBlock(const std::vector<std::pair<juce::MidiMessage, int>>& messages)
    {
        juce::AudioBuffer<float> buffer(2, block);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), level, block);
        juce::MidiBuffer midi;
        for (const auto& [message, position] : messages)
            midi.addEvent(message, position);

        rig.processor().processBlock(buffer, midi);
        EXPECT_TRUE(midi.isEmpty()) << "the incoming MIDI is not passed on";

        std::vector<float> gains(block);
        for (int i = 0; i < block; ++i)
            gains[static_cast<size_t>(i)] = buffer.getSample(0, i) / level;
        return gains;
    }

    // Binds controller `number` on MIDI channel 1 to "input" by learning it.
    void learnInputController(int number)
    {
        const int entry = table().indexOfParameterId("input");
        ASSERT_GE(entry, 0);
        table().armLearn(entry, false);
        const auto gains = gainsOfBlock({ { juce::MidiMessage::controllerEvent(1, number, 0), 10 } });
        ASSERT_EQ(table().learnTarget.load(), -1);
        ASSERT_EQ(table().getBindingKey(entry), number + 1);
        EXPECT_TRUE(table().bindingsChanged.load());
        EXPECT_FLOAT_EQ(gains[200], 1.0f) << "learning moves nothing";
    }

    static void expectRamp(const std::vector<float>& gains, int from, int length, float g0, float g1)
    {
        for (int i = 0; i < length; ++i)
            ASSERT_NEAR(gains[static_cast<size_t>(from + i)], g0 + i * (g1 - g0) / length, 1e-4f * std::max(g0, g1))
                << "sample " << from + i;
    }

    ProcessorRig rig;
};

TEST_F(ProcessorMidiSplitting, BoundControllerCutsTheBlockWhereItArrives)
{
    learnInputController(7);
    const float loudest = rig::dbToGain(24.0f);

    // At sample 100: 100 samples at the old gain, then the binding moves "input" to +24 dB and
    // the remaining 156 samples ramp to it.
    auto gains = gainsOfBlock({ { juce::MidiMessage::controllerEvent(1, 7, 127), 100 } });
    expectRamp(gains, 0, 100, 1.0f, 1.0f);
    expectRamp(gains, 100, 156, 1.0f, loudest);
    EXPECT_NEAR(rig.get("input"), 24.0f, 1e-4f);

    // Beyond the block's end: the whole block is rendered first, the message applied last.
    gains = gainsOfBlock({ { juce::MidiMessage::controllerEvent(1, 7, 0), 300 } });
    expectRamp(gains, 0, block, loudest, loudest);
    gains = gainsOfBlock({});
    expectRamp(gains, 0, block, loudest, rig::dbToGain(-24.0f));
}

TEST_F(ProcessorMidiSplitting, OtherMessagesCutNothingUnlessALearnIsArmed)
{
    learnInputController(7);
    const float louder = rig::dbToGain(12.0f);

    // A host move of "input" ramps over the first piece. A controller without a binding, a note
    // and a system-exclusive message leave the block whole: the ramp spans all of it.
    rig.set("input", 12.0f);
    const juce::uint8 sysex[] = { 1, 2, 3, 4 };
    auto gains = gainsOfBlock({ { juce::MidiMessage::controllerEvent(1, 20, 90), 64 },
                                { juce::MidiMessage::noteOn(1, 60, 0.5f), 80 },
                                { juce::MidiMessage::createSysExMessage(sysex, 4), 96 } });
    expectRamp(gains, 0, block, 1.0f, louder);

    // While a learn is armed, any controller or note cuts the block: here the ramp ends at 64.
    table().armLearn(table().indexOfParameterId("output"), false);
    rig.set("input", 0.0f);
    gains = gainsOfBlock({ { juce::MidiMessage::createSysExMessage(sysex, 4), 32 },
                           { juce::MidiMessage::controllerEvent(1, 21, 90), 64 } });
    expectRamp(gains, 0, 64, louder, 1.0f);
    expectRamp(gains, 64, block - 64, 1.0f, 1.0f);
    EXPECT_EQ(table().getBindingKey(table().indexOfParameterId("output")), 22) << "the learn took controller 21";
}

struct LatencyCase
{
    double rate;
    int latency;
};

TEST(ProcessorEndToEnd, ReportsTheResamplersLatencyOnlyAwayFrom48kHz)
{
    // The delay the converters to and from 48 kHz really have, when the rate is more than 0.5 Hz
    // away from it: the interpolators, the silence the output store starts with and the low-pass
    // filters (the resampler's impulse tests measure it).
    ProcessorRig rig;
    ASSERT_TRUE(rig.isUsable());
    for (const auto& latencyCase : { LatencyCase { 44100.0, 24 }, LatencyCase { 48000.0, 0 }, LatencyCase { 48000.4, 0 },
                                     LatencyCase { 47999.6, 0 }, LatencyCase { 48000.6, 25 }, LatencyCase { 88200.0, 40 },
                                     LatencyCase { 96000.0, 43 }, LatencyCase { 22050.0, 18 }, LatencyCase { 44100.0, 24 } })
    {
        rig.prepare(latencyCase.rate, 512);
        EXPECT_EQ(rig.processor().getLatencySamples(), latencyCase.latency) << latencyCase.rate << " Hz";
    }
}

// The line through the amplifier section alone, at a rate, as channel 0 of the output.
std::vector<float> playThroughAmplifier(double sampleRate, int& reportedLatency)
{
    ProcessorRig rig;
    rig::makeRoadLinear(rig);
    rig.set("ampbypass", 0.0f);
    rig.prepare(sampleRate, 512);
    reportedLatency = rig.processor().getLatencySamples();

    const int total = static_cast<int>(0.8 * sampleRate);
    juce::AudioBuffer<float> line(2, total);
    for (int i = 0; i < total; ++i)
        for (int channel = 0; channel < 2; ++channel)
            line.setSample(channel, i, static_cast<float>(delay_measurement::guitarLineAt(i / sampleRate)));

    const auto output = rig.run(line);
    return { output.getReadPointer(0), output.getReadPointer(0) + total };
}

TEST(ProcessorEndToEnd, ReportedLatencyIsTheDelayOfTheAmplifierSection)
{
    // The amplifier models run at 48 kHz; at another rate the conversion there and back delays
    // the road, by exactly what the processor reports.
    int atModelRate = -1;
    const auto reference = delay_measurement::lowPassedWithoutDelay(playThroughAmplifier(48000.0, atModelRate), 48000.0, 4000.0);
    EXPECT_EQ(atModelRate, 0);

    for (double sampleRate : { 44100.0, 88200.0, 96000.0 })
    {
        int reported = -1;
        const auto converted = delay_measurement::lowPassedWithoutDelay(playThroughAmplifier(sampleRate, reported), sampleRate, 4000.0);
        const auto delay = delay_measurement::estimateDelay(converted, sampleRate, reference, 48000.0,
                                                            static_cast<int>(0.2 * sampleRate), static_cast<int>(0.7 * sampleRate));
        EXPECT_GT(delay.correlation, 0.9) << sampleRate << " Hz does not sound like 48 kHz";
        EXPECT_NEAR(delay.samples, reported, 1.0) << sampleRate << " Hz";
    }
}

struct Setting
{
    const char* identifier;
    float value;
};

struct TailCase
{
    const char* name;
    std::vector<Setting> settings;
    double seconds;
};

TEST(ProcessorEndToEnd, TailLengthCoversTheEchoRepeatsAndTheChamber)
{
    const std::vector<TailCase> cases {
        { "effects off", {}, 0.15 },
        { "echo 0.5 s setting, feedback 0.5", { { "fx1On", 1 }, { "fx1Time", 0.5f }, { "fx1Feedback", 0.5f } }, 6.82 },
        { "echo without feedback", { { "fx1On", 1 }, { "fx1Time", 0.5f }, { "fx1Feedback", 0 } }, 0.62 },
        { "echo without mix", { { "fx1On", 1 }, { "fx1Time", 0.5f }, { "fx1Feedback", 0.5f }, { "fx1Mix", 0 } }, 0.15 },
        { "echo synced to a beat at 120 bpm", { { "fx1On", 1 }, { "fx1Sync", 1 }, { "fx1Time", 0.65f }, { "fx1Feedback", 0.5f } }, 5.5 },
        { "echo at full feedback", { { "fx1On", 1 }, { "fx1Time", 1 }, { "fx1Feedback", 1 } }, 240.0 },
        { "chamber", { { "fx2On", 1 }, { "fx2Blend", 0.5f } }, 12.0 },
        { "chamber with shimmer", { { "fx2On", 1 }, { "fx2Blend", 0.5f }, { "fx2Shimmer", 1 } }, 20.0 },
        { "chamber without blend", { { "fx2On", 1 }, { "fx2Blend", 0 } }, 0.15 },
        { "echo shorter than the chamber", { { "fx1On", 1 }, { "fx1Time", 0.5f }, { "fx1Feedback", 0.5f }, { "fx2On", 1 } }, 12.0 },
        { "effects bypassed", { { "fx1On", 1 }, { "fx1Time", 1 }, { "fx1Feedback", 0.9f }, { "fx2On", 1 }, { "fx2Shimmer", 1 }, { "fxbypass", 1 } }, 0.15 },
    };

    for (const auto& tailCase : cases)
    {
        ProcessorRig rig;
        ASSERT_TRUE(rig.isUsable());
        for (const auto& setting : tailCase.settings)
            rig.set(setting.identifier, setting.value);
        EXPECT_NEAR(rig.processor().getTailLengthSeconds(), tailCase.seconds, 1e-4) << tailCase.name;
    }
}
} // namespace
