/*
 * Builds the text that describes a MIDI binding entry: its display name, its assignment and a menu
 * line joining the two. Reads by index are guarded by isEntryIndex, so an index outside the table
 * gives empty parts or false instead of a bad access.
 */
#include "editor/midi/MidiEntryText.h"

namespace
{
constexpr int blockParameterNameLength = 50;
constexpr int parameterNameLength = 60;

bool isEntryIndex (const MidiBindingTable& table, int index)
{
    return index >= 0 && index < table.getEntryCount();
}
} // namespace

juce::String entryParameterId (const MidiBindingTable& table, int index)
{
    return isEntryIndex (table, index) ? table.getParameterId (index) : juce::String();
}

bool isPedalParameterEntry (const MidiBindingTable& table, int index)
{
    const auto identifier = entryParameterId (table, index);
    // The length test comes before the indexing; "p1" followed by anything passes, while "pan"
    // does not.
    return identifier.length() >= 2 && identifier[0] == 'p' && juce::CharacterFunctions::isDigit (identifier[1]);
}

bool isBlockEntry (const MidiBindingTable& table, int index)
{
    // With a negative first block entry, no entry counts as a block.
    return isEntryIndex (table, index) && table.getFirstBlockEntry() >= 0 && index >= table.getFirstBlockEntry();
}

juce::String entryDisplayName (const MidiBindingTable& table, int index)
{
    if (!isEntryIndex (table, index))
        return {};

    auto* parameter = table.getParameterForEntry (index);

    if (isBlockEntry (table, index))
    {
        // An offset equal to controlsPerSlot gives slot 1 and position 0, shown as "Block 2".
        const int offset = index - table.getFirstBlockEntry();
        const int slot = offset / MidiBindingTable::controlsPerSlot;
        const int position = offset % MidiBindingTable::controlsPerSlot;
        const auto target =
            parameter != nullptr ? parameter->getName (blockParameterNameLength) : juce::String ("not available");

        return "Block " + juce::String (slot + 1) + " " + MidiBindingTable::getBlockControlName (position) + " ("
               + target + ")";
    }

    return parameter != nullptr ? parameter->getName (parameterNameLength) : juce::String();
}

juce::String entryAssignmentText (const MidiBindingTable& table, int index)
{
    if (!isEntryIndex (table, index))
        return {};

    const int key = table.getBindingKey (index);

    if (key == 0)
        return "Unassigned";

    // The low byte holds the number plus one, so controller 0 stays distinct from the unassigned
    // key 0. With neither flag set, a low byte of 8 and a zero-based channel of 2 read "Ch 3 CC 7
    // (absolute)".
    const int channel = ((key & midiKeyChannelMask) >> 8) + 1;
    const int number = (key & 0xFF) - 1;
    const bool note = (key & midiKeyNoteFlag) != 0;
    const bool toggle = (key & midiKeyToggleFlag) != 0;

    return "Ch " + juce::String (channel) + (note ? " Note " : " CC ") + juce::String (number)
           + (toggle ? " (toggle)" : " (absolute)");
}

juce::String entryMenuLine (const MidiBindingTable& table, int index)
{
    return entryDisplayName (table, index) + " - " + entryAssignmentText (table, index);
}
