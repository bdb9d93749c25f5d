#include "processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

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
        ASSERT_TRUE (rig.isUsable());
        rig.set ("bypass", 1.0f);
        rig.set ("gatebypass", 1.0f);
        rig.prepare (rate, block);
    }

    MidiBindingTable& table() { return rig.processor().midiBindings; }

    // One block of a constant input with these messages; returns channel 0 of the output over
    // the input level, which is the input gain sample by sample.
    std::vector<float> gainsOfBlock (const std::vector<std::pair<juce::MidiMessage, int>>& messages)
    {
        juce::AudioBuffer<float> buffer (2, block);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), level, block);
        juce::MidiBuffer midi;
        for (const auto& [message, position] : messages)
            midi.addEvent (message, position);

        rig.processor().processBlock (buffer, midi);
        EXPECT_TRUE (midi.isEmpty()) << "the incoming MIDI is not passed on";

        std::vector<float> gains (block);
        for (int i = 0; i < block; ++i)
            gains[static_cast<size_t> (i)] = buffer.getSample (0, i) / level;
        return gains;
    }

    // Binds controller `number` on MIDI channel 1 to "input" by learning it.
    void learnInputController (int number)
    {
        const int entry = table().indexOfParameterId ("input");
        ASSERT_GE (entry, 0);
        table().armLearn (entry, false);
        const auto gains = gainsOfBlock ({ { juce::MidiMessage::controllerEvent (1, number, 0), 10 } });
        ASSERT_EQ (table().learnTarget.load(), -1);
        ASSERT_EQ (table().getBindingKey (entry), number + 1);
        EXPECT_TRUE (table().bindingsChanged.load());
        EXPECT_FLOAT_EQ (gains[200], 1.0f) << "learning moves nothing";
    }

    static void expectRamp (const std::vector<float>& gains, int from, int length, float g0, float g1)
    {
        for (int i = 0; i < length; ++i)
            ASSERT_NEAR (gains[static_cast<size_t> (from + i)], g0 + i * (g1 - g0) / length, 1e-4f * std::max (g0, g1))
                << "sample " << from + i;
    }

    ProcessorRig rig;
};

TEST_F (ProcessorMidiSplitting, BoundControllerCutsTheBlockWhereItArrives)
{
    learnInputController (7);
    const float loudest = rig::dbToGain (24.0f);

    // At sample 100: 100 samples at the old gain, then the binding moves "input" to +24 dB and
    // the remaining 156 samples ramp to it.
    auto gains = gainsOfBlock ({ { juce::MidiMessage::controllerEvent (1, 7, 127), 100 } });
    expectRamp (gains, 0, 100, 1.0f, 1.0f);
    expectRamp (gains, 100, 156, 1.0f, loudest);
    EXPECT_NEAR (rig.get ("input"), 24.0f, 1e-4f);

    // Beyond the block's end: the whole block is rendered first, the message applied last.
    gains = gainsOfBlock ({ { juce::MidiMessage::controllerEvent (1, 7, 0), 300 } });
    expectRamp (gains, 0, block, loudest, loudest);
    gains = gainsOfBlock ({});
    expectRamp (gains, 0, block, loudest, rig::dbToGain (-24.0f));
}

TEST_F (ProcessorMidiSplitting, OtherMessagesCutNothingUnlessALearnIsArmed)
{
    learnInputController (7);
    const float louder = rig::dbToGain (12.0f);

    // A host move of "input" ramps over the first piece. A controller without a binding, a note
    // and a system-exclusive message leave the block whole: the ramp spans all of it.
    rig.set ("input", 12.0f);
    const juce::uint8 sysex[] = { 1, 2, 3, 4 };
    auto gains = gainsOfBlock ({ { juce::MidiMessage::controllerEvent (1, 20, 90), 64 },
                                 { juce::MidiMessage::noteOn (1, 60, 0.5f), 80 },
                                 { juce::MidiMessage::createSysExMessage (sysex, 4), 96 } });
    expectRamp (gains, 0, block, 1.0f, louder);

    // While a learn is armed, any controller or note cuts the block: here the ramp ends at 64.
    table().armLearn (table().indexOfParameterId ("output"), false);
    rig.set ("input", 0.0f);
    gains = gainsOfBlock ({ { juce::MidiMessage::createSysExMessage (sysex, 4), 32 },
                            { juce::MidiMessage::controllerEvent (1, 21, 90), 64 } });
    expectRamp (gains, 0, 64, louder, 1.0f);
    expectRamp (gains, 64, block - 64, 1.0f, 1.0f);
    EXPECT_EQ (table().getBindingKey (table().indexOfParameterId ("output")), 22) << "the learn took controller 21";
}
} // namespace
