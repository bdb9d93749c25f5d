/*
 * Checks how MIDI messages become integer keys and how a table of such keys drives plugin
 * parameters. A binding enters the table either by arming a learn and sending a message or by
 * loading a state tree, and handled messages then look for entries with their key. Entries for
 * board slots find their parameter through the current pedal chain, so many tests set the chain
 * before they bind or send. Press states and bindings persist between calls within a test, which
 * makes the order of messages significant.
 */
#include "processor/MidiBindingTable.h"
#include "processor/ProcessorTestHelpers.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace
{
juce::MidiMessage controller (int channel, int number, int value)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

juce::MidiMessage noteOn (int channel, int number, int velocity)
{
    return juce::MidiMessage::noteOn (channel, number, static_cast<juce::uint8> (velocity));
}

juce::MidiMessage noteOff (int channel, int number)
{
    // The release velocity is deliberately not zero, so a table that took it for the value would
    // fail the note-off check in absolute mode.
    return juce::MidiMessage::noteOff (channel, number, static_cast<juce::uint8> (64));
}

juce::MidiMessage rawMessage (std::initializer_list<juce::uint8> bytes)
{
    const std::vector<juce::uint8> data (bytes);
    // MidiMessage copies the bytes, so the local vector may go out of scope on return.
    return juce::MidiMessage (data.data(), static_cast<int> (data.size()));
}

struct KeyCase
{
    const char* what;
    juce::MidiMessage message;
    int key;
};

TEST (MidiBindingKey, EncodesControllersAndNotesWithTheirChannel)
{
    // The low byte is the number plus one, the next four bits are the channel minus one, and notes
    // add 0x1000. Note 60 on channel 10 gives 0x1000 + 0x0900 + 0x3D = 0x193D. The plus one keeps
    // controller 0 on channel 1 apart from 0, which means no key.
    const std::vector<KeyCase> cases {
        { "controller 7, channel 1", controller (1, 7, 100), 0x0008 },
        { "controller 0, channel 16", controller (16, 0, 0), 0x0F01 },
        { "controller 127, channel 16", controller (16, 127, 127), 0x0F80 },
        { "note on 60, channel 10", noteOn (10, 60, 100), 0x193D },
        { "note on 60 with velocity 0, channel 10", noteOn (10, 60, 0), 0x193D },
        { "note off 60, channel 10", noteOff (10, 60), 0x193D },
        { "note 127, channel 1", noteOn (1, 127, 1), 0x1080 },
        { "pitch bend", juce::MidiMessage::pitchWheel (1, 8192), 0 },
        { "program change", juce::MidiMessage::programChange (1, 5), 0 },
        { "channel pressure", juce::MidiMessage::channelPressureChange (1, 5), 0 },
        { "poly aftertouch", juce::MidiMessage::aftertouchChange (1, 60, 5), 0 },
        { "system exclusive", rawMessage ({ 0xF0, 0x01, 0x02, 0xF7 }), 0 },
        { "controller with a data byte above 127", rawMessage ({ 0xB0, 0x80, 0x10 }), 0 },
        { "note with a velocity byte above 127", rawMessage ({ 0x90, 0x3C, 0xFF }), 0 },
        { "controller cut short", rawMessage ({ 0xB3, 0x07 }), 0 },
    };

    for (const auto& keyCase : cases)
        EXPECT_EQ (midiBindingKey (keyCase.message), keyCase.key) << keyCase.what;
}

TEST (MidiBindingKey, ToggleBitIsStoredButNotPartOfTheMessageKey)
{
    const int stored = midiBindingKey (noteOn (10, 60, 1)) + midiKeyToggleFlag;
    EXPECT_EQ (stored, 0x393D);
    EXPECT_TRUE (isValidMidiBindingKey (stored));
    // A note-off has the same key as its note-on, so once the flag is masked away a toggle binding
    // also sees the release.
    EXPECT_EQ (stored & ~midiKeyToggleFlag, midiBindingKey (noteOff (10, 60)));
}

TEST (MidiBindingKey, ValidKeysNameANumberAndUseNoBitAboveThirteen)
{
    // The low byte must lie between 1 and 0x80, and bits above 13 must be clear. 0x10008 and
    // -0x7FF8 both end in the acceptable byte 0x08, so only a test of the upper bits turns them
    // down.
    const std::vector<std::pair<int, bool>> cases {
        { 0, false },      { 1, true },        { 0x80, true },   { 0x81, false },    { 0xFF, false },
        { 0x100, false },  { 0x193D, true },   { 0x393D, true }, { 0x3F80, true },   { 0x3FFF, false },
        { 0x4001, false }, { 0x10008, false }, { -1, false },    { -0x7FF8, false }, { INT_MIN, false },
    };

    for (const auto& [key, valid] : cases)
        EXPECT_EQ (isValidMidiBindingKey (key), valid) << "key " << key;
}

class MidiBindingTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = makeProcessorFromFactory();
        ASSERT_NE (processor, nullptr);
        // The table reads the chain through this pointer, so later chain changes take effect
        // without another build.
        table.build (processor->getParameters(), processor->getParameterTree().getRawParameterValue ("pedalChain"));
    }

    float normalised (const juce::String& identifier)
    {
        // The identifier must exist in the tree, because the pointer is used without a check.
        return processor->getParameterTree().getParameter (identifier)->getValue();
    }

    // The chain holds one pedal number per four bits, with slot 1 in the lowest. 0x30 therefore
    // puts pedal 3 in slot 2 and leaves the others empty.
    void setChain (int chain) { setPlainValue (*processor, "pedalChain", static_cast<float> (chain)); }

    // Loading replaces the whole table, so after this call the given binding is the only one. A
    // pedal parameter is also assigned to a slot during the load, so the chain has to be set
    // beforehand.
    void bind (const juce::String& identifier, int key)
    {
        juce::ValueTree mappings { "MidiMappings" };
        mappings.appendChild (juce::ValueTree { "Binding", { { "parameter", identifier }, { "key", key } } }, nullptr);
        table.loadFromState (mappings);
    }

    // Declared before the table, so the parameters the table points to outlive it.
    std::unique_ptr<GRIMHALDEAudioProcessor> processor;
    MidiBindingTable table;
};

TEST_F (MidiBindingTableTest, BuildsOneEntryPerParameterThenEightPerSlot)
{
    ASSERT_EQ (processor->getParameters().size(), 99);
    // Four slots of eight entries follow the 99 parameters: 99 + 32 = 131. Slot n, counted from 0,
    // starts at 99 + 8 * n, and within it come the on switch, five knobs and two switches.
    EXPECT_EQ (table.getEntryCount(), 131);
    EXPECT_EQ (table.getFirstBlockEntry(), 99);
    EXPECT_EQ (table.getParameterId (0), "input");
    EXPECT_EQ (table.getParameterId (98), "fx2Shimmer");

    const std::vector<std::pair<int, const char*>> slotEntries {
        { 99, "midiBlock1On" },       { 100, "midiBlock1Knob1" },   { 104, "midiBlock1Knob5" },
        { 105, "midiBlock1Switch1" }, { 106, "midiBlock1Switch2" }, { 107, "midiBlock2On" },
        { 123, "midiBlock4On" },      { 130, "midiBlock4Switch2" },
    };

    for (const auto& [index, identifier] : slotEntries)
    {
        EXPECT_EQ (table.getParameterId (index), identifier);
        EXPECT_EQ (table.indexOfParameterId (identifier), index);
    }

    // Index 131 is one past the last entry and gives an empty id instead of reading outside the
    // table.
    EXPECT_EQ (table.getParameterId (131), juce::String());
    EXPECT_EQ (table.indexOfParameterId ("nothing"), -1);

    const std::vector<const char*> names { "On",     "Knob 1", "Knob 2",   "Knob 3",
                                           "Knob 4", "Knob 5", "Switch 1", "Switch 2" };
    for (int position = 0; position < 8; ++position)
        EXPECT_EQ (MidiBindingTable::getBlockControlName (position), names[static_cast<size_t> (position)]);
    EXPECT_EQ (MidiBindingTable::getBlockControlName (8), juce::String());
}

TEST (MidiBindingTableCapacity, KeepsTheSlotEntriesInsideTheTableWhateverTheParameterCount)
{
    // The array holds raw pointers, so this vector has to own the parameters for as long as the
    // table is used.
    std::vector<std::unique_ptr<juce::AudioParameterFloat>> owned;
    juce::Array<juce::AudioProcessorParameter*> parameters;

    for (int index = 0; index < 300; ++index)
    {
        owned.push_back (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "x" + juce::String (index), 1 }, "X", 0.0f, 1.0f, 0.5f));
        parameters.add (owned.back().get());
    }

    MidiBindingTable table;
    table.build (parameters, nullptr);

    // With 300 parameters the surplus ones are left out, not the slot entries. "x256", the 257th,
    // already finds no place.
    EXPECT_EQ (table.getFirstBlockEntry(), MidiBindingTable::maxParameterEntries);
    EXPECT_EQ (table.getEntryCount(), MidiBindingTable::capacity);
    EXPECT_EQ (table.getParameterId (MidiBindingTable::capacity - 1), "midiBlock4Switch2");
    EXPECT_EQ (table.indexOfParameterId ("x256"), -1);
}

TEST_F (MidiBindingTableTest, ArmedLearnBindsTheNextControllerOrSoundingNoteAndDoesNotApplyIt)
{
    const int gate = table.indexOfParameterId ("gate");
    const float gateBefore = normalised ("gate");

    table.armLearn (gate, false);
    EXPECT_EQ (table.learnTarget.load(), gate);

    // Both messages have a valid key, yet neither may be learnt. Otherwise the release of a note
    // held before arming would take the binding.
    table.handleMidiMessage (noteOff (2, 40));
    table.handleMidiMessage (noteOn (2, 40, 0));
    EXPECT_EQ (table.getBindingKey (gate), 0) << "a note that is not sounding completes no learn";
    EXPECT_EQ (table.learnTarget.load(), gate);

    table.handleMidiMessage (controller (3, 20, 127));
    // Channel 3 gives 0x0200 and controller 20 gives 0x15, together 0x0215.
    EXPECT_EQ (table.getBindingKey (gate), 0x0215);
    EXPECT_EQ (table.learnTarget.load(), MidiBindingTable::noLearn);
    // The exchange clears the flag as it reads it, so the later check can show that applying a
    // bound message does not raise it again.
    EXPECT_TRUE (table.bindingsChanged.exchange (false));
    EXPECT_FLOAT_EQ (normalised ("gate"), gateBefore) << "the learning message itself is not applied";

    table.handleMidiMessage (controller (3, 20, 127));
    EXPECT_FLOAT_EQ (normalised ("gate"), 1.0f);
    EXPECT_FALSE (table.bindingsChanged.load());

    const int bypass = table.indexOfParameterId ("bypass");
    table.armLearn (bypass, true);
    table.handleMidiMessage (noteOn (10, 60, 90));
    // The learn was armed with toggle, so 0x2000 is added to the note's 0x193D.
    EXPECT_EQ (table.getBindingKey (bypass), 0x393D);
}

TEST_F (MidiBindingTableTest, AbsoluteModeFollowsTheMessageValue)
{
    struct SwitchCase
    {
        int value;
        float expected;
    };

    bind ("bypass", midiBindingKey (controller (1, 64, 0)));
    // The switching point lies between 63 / 127 = 0.496 and 64 / 127 = 0.504. The values alternate
    // sides, so each message after the first has to change the parameter to pass.
    for (const auto& switchCase : std::vector<SwitchCase> { { 0, 0 }, { 64, 1 }, { 63, 0 }, { 127, 1 }, { 10, 0 } })
    {
        table.handleMidiMessage (controller (1, 64, switchCase.value));
        EXPECT_FLOAT_EQ (normalised ("bypass"), switchCase.expected) << "controller value " << switchCase.value;
    }

    bind ("tight", midiBindingKey (noteOn (1, 36, 1)));
    table.handleMidiMessage (noteOn (1, 36, 64));
    EXPECT_NEAR (normalised ("tight"), 64.0f / 127.0f, 1e-4f);
    table.handleMidiMessage (noteOn (1, 36, 127));
    EXPECT_FLOAT_EQ (normalised ("tight"), 1.0f);
    table.handleMidiMessage (noteOff (1, 36));
    // A note-off counts as 0 in spite of its release velocity of 64.
    EXPECT_FLOAT_EQ (normalised ("tight"), 0.0f);

    bind ("depth", midiBindingKey (controller (1, 1, 0)));
    table.handleMidiMessage (controller (1, 1, 127));
    EXPECT_FLOAT_EQ (normalised ("depth"), 1.0f);
    table.handleMidiMessage (controller (2, 1, 0));
    EXPECT_FLOAT_EQ (normalised ("depth"), 1.0f) << "another channel is another key";
}

TEST_F (MidiBindingTableTest, ToggleModeFlipsOncePerPress)
{
    bind ("bypass", midiBindingKey (controller (1, 80, 0)) + midiKeyToggleFlag);
    ASSERT_FLOAT_EQ (normalised ("bypass"), 0.0f);

    table.handleMidiMessage (controller (1, 80, 127));
    EXPECT_FLOAT_EQ (normalised ("bypass"), 1.0f);
    // Further non-zero values without a 0 in between belong to the same press, even when the value
    // differs.
    table.handleMidiMessage (controller (1, 80, 127));
    table.handleMidiMessage (controller (1, 80, 100));
    EXPECT_FLOAT_EQ (normalised ("bypass"), 1.0f) << "holding the footswitch flips it once";

    table.handleMidiMessage (controller (1, 80, 0));
    EXPECT_FLOAT_EQ (normalised ("bypass"), 1.0f) << "releasing changes nothing";
    table.handleMidiMessage (controller (1, 80, 127));
    EXPECT_FLOAT_EQ (normalised ("bypass"), 0.0f);

    // A continuous parameter jumps between its ends.
    bind ("eq_low", midiBindingKey (noteOn (5, 50, 1)) + midiKeyToggleFlag);
    setPlainValue (*processor, "eq_low", 3.0f);
    // From 3.0 the first press goes to the low end and the second to the high end, so the old
    // setting is not remembered.
    table.handleMidiMessage (noteOn (5, 50, 100));
    EXPECT_FLOAT_EQ (normalised ("eq_low"), 0.0f);
    // Without this release the next note-on would count as the note still being held, and nothing
    // would flip.
    table.handleMidiMessage (noteOff (5, 50));
    table.handleMidiMessage (noteOn (5, 50, 100));
    EXPECT_FLOAT_EQ (normalised ("eq_low"), 1.0f);
}

TEST_F (MidiBindingTableTest, EachChannelKeepsItsOwnPressState)
{
    // A footswitch held down on channel 1 must not swallow the first press of the same
    // controller on another channel, whichever channel bits that takes.
    for (const int channel : { 2, 9, 16 })
    {
        bind ("bypass", midiBindingKey (controller (channel, 80, 0)) + midiKeyToggleFlag);
        setPlainValue (*processor, "bypass", 0.0f);
        // Starts each round with both controllers released. The table is the same throughout, and
        // the round before left channel 1 at 127.
        table.handleMidiMessage (controller (1, 80, 0));
        table.handleMidiMessage (controller (channel, 80, 0));

        table.handleMidiMessage (controller (1, 80, 127));
        ASSERT_FLOAT_EQ (normalised ("bypass"), 0.0f) << "channel 1 is not bound";
        table.handleMidiMessage (controller (channel, 80, 127));
        EXPECT_FLOAT_EQ (normalised ("bypass"), 1.0f) << "press on channel " << channel;
    }
}

TEST_F (MidiBindingTableTest, OneMessageDrivesEveryBindingWithItsKey)
{
    const int key = midiBindingKey (controller (4, 11, 0));
    juce::ValueTree mappings { "MidiMappings" };
    for (const char* identifier : { "tight", "tame", "depth" })
        mappings.appendChild (juce::ValueTree { "Binding", { { "parameter", identifier }, { "key", key } } }, nullptr);
    table.loadFromState (mappings);

    table.handleMidiMessage (controller (4, 11, 127));
    // The search for a key must not stop at the first match.
    for (const char* identifier : { "tight", "tame", "depth" })
        EXPECT_FLOAT_EQ (normalised (identifier), 1.0f) << identifier;
}

TEST_F (MidiBindingTableTest, SlotBindingsFollowThePedalInTheirSlot)
{
    setChain (0x30); // Hyper in slot 2
    bind ("midiBlock2Knob1", midiBindingKey (controller (1, 21, 0)));

    table.handleMidiMessage (controller (1, 21, 127));
    EXPECT_FLOAT_EQ (normalised ("p3Fuzz"), 1.0f);

    setChain (0x70); // Swole replaces it
    table.handleMidiMessage (controller (1, 21, 0));
    // The binding belongs to the slot position, so the same controller now moves the first knob of
    // the new pedal and leaves the old pedal's value alone.
    EXPECT_FLOAT_EQ (normalised ("p7Loudness"), 0.0f);
    EXPECT_FLOAT_EQ (normalised ("p3Fuzz"), 1.0f);

    // The pedal is still on the board, but in slot 1. The controller bound to slot 2 must not
    // follow it there.
    setChain (0x7); // slot 2 empty
    const float swoleBefore = normalised ("p7Loudness");
    table.handleMidiMessage (controller (1, 21, 127));
    EXPECT_FLOAT_EQ (normalised ("p7Loudness"), swoleBefore);
    EXPECT_EQ (table.getParameterForEntry (table.indexOfParameterId ("midiBlock2Knob1")), nullptr);

    // A position the slot's pedal lacks does nothing.
    setChain (0x30);
    // This pedal has no fifth knob, so the entry exists in the table but resolves to no parameter.
    EXPECT_EQ (table.getParameterForEntry (table.indexOfParameterId ("midiBlock2Knob5")), nullptr);
    EXPECT_EQ (table.getParameterForEntry (table.indexOfParameterId ("midiBlock2Switch1")),
               processor->getParameterTree().getParameter ("p3Mode"));
}

TEST_F (MidiBindingTableTest, PedalParametersAreDrivenOnlyThroughTheirSlot)
{
    // The plain "p1Drive" entry is the one an editor binds while Scream is off the board.
    setChain (0x0);
    // With the pedal off the board at load time, the binding stays on the plain entry and is kept,
    // but it drives nothing.
    bind ("p1Drive", midiBindingKey (controller (1, 30, 0)));
    ASSERT_NE (table.getBindingKey (table.indexOfParameterId ("p1Drive")), 0);
    const float before = normalised ("p1Drive");

    table.handleMidiMessage (controller (1, 30, 127));
    EXPECT_FLOAT_EQ (normalised ("p1Drive"), before);

    // Placing the pedal afterwards does not move the binding, since slots are assigned while
    // loading. Binding again with the pedal in place would put it on the slot entry.
    setChain (0x1);
    table.handleMidiMessage (controller (1, 30, 127));
    EXPECT_FLOAT_EQ (normalised ("p1Drive"), before);
}

TEST_F (MidiBindingTableTest, FindsTheSlotEntryOfAPedalOnTheBoard)
{
    setChain (0x400); // Chaos in slot 3
    // Slot 3 starts at 99 + 16 = 115. The first knob is one further, at 116, and the first switch
    // is six further, at 121.
    EXPECT_EQ (table.findEntryForParameter ("p4Dist"), 99 + 8 * 2 + 1);
    EXPECT_EQ (table.findEntryForParameter ("p4Mode"), 99 + 8 * 2 + 6);
    EXPECT_EQ (table.findEntryForParameter ("gate"), table.indexOfParameterId ("gate"));

    setChain (0x1);
    // A pedal that is not on the board has no slot entry, so the search falls back to its plain
    // one.
    EXPECT_EQ (table.findEntryForParameter ("p4Dist"), table.indexOfParameterId ("p4Dist"));

    setChain (0x44); // a repeat counts as empty: the first slot wins
    EXPECT_EQ (table.findEntryForParameter ("p4Dist"), 99 + 1);
}

TEST_F (MidiBindingTableTest, ReadsThePedalOfEachSlotFromTheChain)
{
    struct ChainCase
    {
        int chain;
        std::array<int, 4> pedals;
    };

    const std::vector<ChainCase> cases {
        { 0x3016, { 5, 0, -1, 2 } },   { 0x1111, { 0, -1, -1, -1 } }, { 0x0808, { -1, -1, -1, -1 } },
        { 0x0700, { -1, -1, 6, -1 } }, { 0, { -1, -1, -1, -1 } },     { 65535, { -1, -1, -1, -1 } },
    };

    for (const auto& chainCase : cases)
    {
        setChain (chainCase.chain);
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ (table.getPedalInSlot (slot), chainCase.pedals[static_cast<size_t> (slot)])
                << "chain " << chainCase.chain << " slot " << slot;
    }

    EXPECT_EQ (table.getPedalInSlot (-1), -1);
    EXPECT_EQ (table.getPedalInSlot (4), -1);

    MidiBindingTable withoutChain;
    withoutChain.build (processor->getParameters(), nullptr);
    EXPECT_EQ (withoutChain.getPedalInSlot (0), 0) << "no chain value reads as Scream in slot 1";
}

TEST_F (MidiBindingTableTest, SavesAndRestoresBindingsIncludingSlotBindings)
{
    setChain (0x21);
    table.armLearn (table.indexOfParameterId ("gate"), false);
    table.handleMidiMessage (controller (1, 7, 1));
    // The second pedal sits in slot 2, so this arms the slot's first knob entry, and that is the
    // id that gets saved.
    table.armLearn (table.findEntryForParameter ("p2Dist"), true);
    table.handleMidiMessage (noteOn (10, 60, 1));

    const auto saved = table.saveToState();
    // Bindings are written in table order and unbound entries are left out. The second key is
    // 0x393D, note 60 on channel 10 with the toggle flag, which is 14653 in decimal.
    EXPECT_EQ (
        saved.toXmlString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
        R"(<MidiMappings><Binding parameter="gate" key="8"/><Binding parameter="midiBlock2Knob1" key="14653"/></MidiMappings>)");

    MidiBindingTable restored;
    restored.build (processor->getParameters(), processor->getParameterTree().getRawParameterValue ("pedalChain"));
    // Loading has to end a pending learn, or the next message could overwrite a binding just
    // restored.
    restored.armLearn (3, false);
    restored.loadFromState (saved);
    EXPECT_EQ (restored.learnTarget.load(), MidiBindingTable::noLearn);
    for (int index = 0; index < table.getEntryCount(); ++index)
        EXPECT_EQ (restored.getBindingKey (index), table.getBindingKey (index)) << table.getParameterId (index);

    // An invalid tree clears the table, so a state without mappings leaves no old bindings behind.
    restored.loadFromState (juce::ValueTree {});
    for (int index = 0; index < restored.getEntryCount(); ++index)
        EXPECT_EQ (restored.getBindingKey (index), 0);
}

TEST_F (MidiBindingTableTest, RestoredPedalBindingGoesToTheSlotHoldingThePedalNow)
{
    setChain (0x301); // Scream in slot 1, Hyper in slot 3
    bind ("p1Drive", 0x0010);
    EXPECT_EQ (table.getBindingKey (table.indexOfParameterId ("midiBlock1Knob1")), 0x0010);

    // The digits from the lowest are 0, 3, 1, 0, so the same saved id now resolves to slot 3. The
    // entry in slot 1 is empty because each load starts afresh.
    setChain (0x130); // Scream now in slot 3
    bind ("p1Drive", 0x0010);
    EXPECT_EQ (table.getBindingKey (table.indexOfParameterId ("midiBlock3Knob1")), 0x0010);
    EXPECT_EQ (table.getBindingKey (table.indexOfParameterId ("midiBlock1Knob1")), 0);
}

TEST_F (MidiBindingTableTest, RestoreDropsUnknownTargetsAndInvalidKeys)
{
    juce::ValueTree mappings { "MidiMappings" };
    const auto add = [&mappings] (const juce::var& parameter, const juce::var& key)
    {
        juce::ValueTree binding { "Binding" };
        binding.setProperty ("parameter", parameter, nullptr);
        // A void key leaves the property out altogether, which tests a binding without a key and
        // not one with an empty value.
        if (!key.isVoid())
            binding.setProperty ("key", key, nullptr);
        mappings.appendChild (binding, nullptr);
    };

    // The first four keys are integers that break the key format: a bit above 13, a low byte of 0,
    // a low byte of 0x81 and a negative number.
    add ("input", 0x4008);
    add ("pre", 0x0100);
    add ("gate", 0x0081);
    add ("tone", -8);
    add ("stereo", "abc");
    // Text counts only as a whole number in range. A parse that stopped after the first digit here
    // would produce the valid key 1.
    add ("pedalbypass", "1e30");
    add ("ampbypass", "99999999999999999999");
    add ("eq_low", juce::var());
    add ("nothing", 0x0008);
    add ("", 0x0009);
    // Sits behind the rejected bindings, so it also shows that loading carries on after them.
    add ("eq_mid", "42");
    add ("eq_high", 0x3F80);
    mappings.appendChild (juce::ValueTree { "Other", { { "parameter", "tight" }, { "key", 5 } } }, nullptr);

    table.loadFromState (mappings);

    for (const char* dropped : { "input", "pre", "gate", "tone", "stereo", "pedalbypass", "ampbypass", "eq_low" })
        EXPECT_EQ (table.getBindingKey (table.indexOfParameterId (dropped)), 0) << dropped;

    EXPECT_EQ (table.getBindingKey (table.indexOfParameterId ("eq_mid")), 42);
    EXPECT_EQ (table.getBindingKey (table.indexOfParameterId ("eq_high")), 0x3F80);
    EXPECT_EQ (table.getBindingKey (table.indexOfParameterId ("tight")), 5) << "children of any type count";
}

TEST_F (MidiBindingTableTest, ClearingABindingStopsItAndTellsTheEditor)
{
    const int gate = table.indexOfParameterId ("gate");
    bind ("gate", 0x0008);
    // Armed for another entry on purpose: clearing any binding ends the learn, whichever entry it
    // was waiting for.
    table.armLearn (5, false);

    table.clearBinding (gate);
    EXPECT_EQ (table.getBindingKey (gate), 0);
    EXPECT_TRUE (table.bindingsChanged.load());
    EXPECT_EQ (table.learnTarget.load(), MidiBindingTable::noLearn);

    const float before = normalised ("gate");
    table.handleMidiMessage (controller (1, 7, 127));
    EXPECT_FLOAT_EQ (normalised ("gate"), before);
    EXPECT_FALSE (table.shouldHandleMessage (controller (1, 7, 127)));
}

TEST_F (MidiBindingTableTest, LearnTargetOutsideTheTableBindsNothing)
{
    // 0x4003 would become the valid entry 3 if its high bits were simply masked off, so the whole
    // value has to be checked.
    for (const int target : { table.getEntryCount(), table.getEntryCount() + midiKeyToggleFlag, 0x4003, INT_MAX })
    {
        // Stores past the range check in armLearn, so the check made when the message arrives is
        // the one under test. The target must also be reset, or later messages would go on being
        // treated as learns.
        table.learnTarget.store (target); // as a faulty editor could
        table.handleMidiMessage (controller (1, 7, 127));
        EXPECT_EQ (table.learnTarget.load(), MidiBindingTable::noLearn);
        EXPECT_FALSE (table.bindingsChanged.load());
        EXPECT_EQ (table.saveToState().getNumChildren(), 0);
    }

    table.armLearn (table.getEntryCount(), false);
    EXPECT_EQ (table.learnTarget.load(), MidiBindingTable::noLearn);
    table.armLearn (-3, true);
    EXPECT_EQ (table.learnTarget.load(), MidiBindingTable::noLearn);
}

TEST_F (MidiBindingTableTest, SplitsOnlyAtBoundMessagesOrAnyBindableMessageWhileLearning)
{
    EXPECT_FALSE (table.shouldHandleMessage (controller (1, 7, 0)));

    bind ("gate", 0x0008 + midiKeyToggleFlag);
    // The stored key has the toggle flag and the message key does not, so the flag must be ignored
    // in the comparison.
    EXPECT_TRUE (table.shouldHandleMessage (controller (1, 7, 0)));
    EXPECT_FALSE (table.shouldHandleMessage (controller (2, 7, 0)));
    EXPECT_FALSE (table.shouldHandleMessage (noteOn (1, 7, 100))) << "a note is another key";

    table.armLearn (0, false);
    EXPECT_TRUE (table.shouldHandleMessage (controller (2, 7, 0)));
    // While learning, having a key is enough here, even though a note-off will not complete the
    // learn.
    EXPECT_TRUE (table.shouldHandleMessage (noteOff (3, 1)));
    EXPECT_FALSE (table.shouldHandleMessage (juce::MidiMessage::pitchWheel (1, 0)));
    EXPECT_FALSE (table.shouldHandleMessage (rawMessage ({ 0xB0, 0x07, 0x00, 0x00 }))) << "more than three bytes";
}

TEST_F (MidiBindingTableTest, AudioThreadPathAllocatesNothing)
{
    setChain (0x21);
    juce::ValueTree mappings { "MidiMappings" };
    mappings.appendChild (juce::ValueTree { "Binding", { { "parameter", "tight" }, { "key", 0x0008 } } }, nullptr);
    // 0x2009 is controller 8 on channel 1 with the toggle flag.
    mappings.appendChild (juce::ValueTree { "Binding", { { "parameter", "midiBlock2On" }, { "key", 0x2009 } } },
                          nullptr);
    table.loadFromState (mappings);
    const auto bound = controller (1, 7, 100);
    const auto toggle = controller (1, 8, 127);
    const auto unbound = noteOn (4, 60, 100);
    // Looked up before counting starts, because building the juce::String for the id allocates.
    const int tame = table.indexOfParameterId ("tame");

    AllocationCounter allocations;
    for (int repeat = 0; repeat < 16; ++repeat)
    {
        if (table.shouldHandleMessage (bound))
            table.handleMidiMessage (bound);
        table.handleMidiMessage (toggle);
        // Releases the switch, so each of the 16 rounds is a new press and runs the flipping path.
        // The short message keeps its bytes inside the object and needs no heap memory.
        table.handleMidiMessage (controller (1, 8, 0));
        table.handleMidiMessage (unbound);
    }
    table.armLearn (tame, true);
    table.handleMidiMessage (unbound);

    EXPECT_EQ (allocations.count(), 0u);
    // Note 60 on channel 4 is 0x133D and the toggle flag makes it 0x333D. The learn is counted as
    // well, since it completes in the same message handler.
    EXPECT_EQ (table.getBindingKey (tame), 0x333D);
}
} // namespace
