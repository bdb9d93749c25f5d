/*
 * Checks the texts and lookups the MIDI menus build from a binding table: an entry's assignment,
 * its display name, its parameter identifier and whether it belongs to a pedal. Each test resolves
 * an entry index through the fixture, changes the table or the board, then asks the text functions
 * again, so the results must follow the present state. Indices outside the table must give empty
 * strings or false.
 */
#include "editor/midi/MidiEntryText.h"
#include "editor/midi/MidiTableFixture.h"

#include <vector>

namespace
{
using MidiEntryText = MidiTableFixture;

TEST_F (MidiEntryText, AssignmentTextNamesChannelNumberKindAndMode)
{
    struct Case
    {
        int key;
        const char* text;
    };

    // A key holds the number plus one in its low byte, the channel minus one in the next four
    // bits, 0x1000 for a note and 0x2000 for toggle. Thus 0x193D is a note on channel 9 + 1 = 10,
    // number 0x3D - 1 = 60. The plus one keeps channel 1 CC 0 (0x0001) apart from 0.
    const std::vector<Case> cases {
        { 0x0008, "Ch 1 CC 7 (absolute)" },    { 0x0001, "Ch 1 CC 0 (absolute)" },
        { 0x0F80, "Ch 16 CC 127 (absolute)" }, { 0x193D, "Ch 10 Note 60 (absolute)" },
        { 0x393D, "Ch 10 Note 60 (toggle)" },  { 0x2215, "Ch 3 CC 20 (toggle)" },
    };

    const int gate = entry ("gate");
    EXPECT_EQ (entryAssignmentText (table(), gate), "Unassigned");

    for (const auto& assignment : cases)
    {
        bind ("gate", assignment.key);
        EXPECT_EQ (entryAssignmentText (table(), gate), assignment.text) << "key " << assignment.key;
    }

    // The entry count is one past the last valid index, so both ends of the range are covered.
    EXPECT_EQ (entryAssignmentText (table(), -1), juce::String());
    EXPECT_EQ (entryAssignmentText (table(), table().getEntryCount()), juce::String());
}

TEST_F (MidiEntryText, DisplayNameOfABlockFollowsThePedalInItsSlot)
{
    // The array position is the slot and the value is the pedal: slot 1 holds pedal 1, slot 2
    // nothing, slot 3 pedal 3.
    setBoard ({ 1, 0, 3 });

    EXPECT_EQ (entryDisplayName (table(), entry ("gate")), "Gate");
    EXPECT_EQ (entryDisplayName (table(), entry ("fx3b1k")), "EQ 1 kHz");
    EXPECT_EQ (entryDisplayName (table(), blockEntry (0, 1)), "Block 1 Knob 1 (Scream Drive)");
    EXPECT_EQ (entryDisplayName (table(), blockEntry (0, 5)), "Block 1 Knob 5 (not available)")
        << "Scream has no fifth knob";
    EXPECT_EQ (entryDisplayName (table(), blockEntry (1, 0)), "Block 2 On (not available)") << "slot 2 is empty";
    EXPECT_EQ (entryDisplayName (table(), blockEntry (2, 6)), "Block 3 Switch 1 (Hyper Square)");

    setBoard ({ 7, 0, 4 });
    EXPECT_EQ (entryDisplayName (table(), blockEntry (0, 7)), "Block 1 Switch 2 (Swole Scoop)");
    EXPECT_EQ (entryDisplayName (table(), blockEntry (2, 1)), "Block 3 Knob 1 (Chaos Nuke)");

    EXPECT_EQ (entryDisplayName (table(), -1), juce::String());
    EXPECT_EQ (entryDisplayName (table(), table().getEntryCount()), juce::String());
}

TEST_F (MidiEntryText, PedalParameterEntriesAreTheOnesNamedPAndADigit)
{
    // A leading p is not enough: "pre" and "pedalChain" have a letter after it, and a block entry
    // is not a pedal entry although it controls one.
    const std::vector<std::pair<const char*, bool>> cases {
        { "p1Drive", true },      { "p7On", true },          { "p4Mode", true },
        { "pre", false },         { "presence", false },     { "pedalChain", false },
        { "pedalbypass", false }, { "midiBlock1On", false }, { "fx1Time", false },
    };

    for (const auto& [identifier, pedal] : cases)
    {
        const int index = entry (identifier);
        ASSERT_GE (index, 0) << identifier;
        EXPECT_EQ (entryParameterId (table(), index), identifier);
        EXPECT_EQ (isPedalParameterEntry (table(), index), pedal) << identifier;
    }

    EXPECT_EQ (entryParameterId (table(), table().getEntryCount()), juce::String());
    EXPECT_FALSE (isPedalParameterEntry (table(), -1));
}
} // namespace
