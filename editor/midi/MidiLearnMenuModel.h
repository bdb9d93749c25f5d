#pragma once

#include "editor/midi/MidiMenuItem.h"
#include "processor/MidiBindingTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// The learn menu of one control: arm an absolute or toggle learn, clear the binding, or cancel a
// pending learn. Built fresh from the table's current state for every request.
struct MidiLearnMenuModel
{
    enum ItemId
    {
        learnAbsolute = 1,
        learnToggle = 2,
        clearAssignment = 3,
        cancelLearn = 4
    };

    int entryIndex = -1;
    juce::String header;
    std::vector<MidiMenuItem> items;

    // The menu for a control's parameter identifier; none when the identifier has no entry, or
    // names a pedal that sits in no slot (its controls are learned through the slot's block).
    static std::optional<MidiLearnMenuModel> forParameter (const MidiBindingTable& table,
                                                           const juce::String& parameterId);

    // Carries out the answer of the menu for entryIndex (0, or any other id, when it was dismissed:
    // nothing). Message thread; every write to the table is atomic.
    static void applyResult (MidiBindingTable& table, int entryIndex, int result);

    juce::PopupMenu toPopupMenu() const;
};

// True when a toggle (footswitch) learn makes sense for the entry: the on switch and the two
// switches of a block, or a parameter entry whose parameter is boolean.
bool isOnOffEntry (const MidiBindingTable& table, int index);
