/*
 * Describes the learn menu of one control as plain data, turns it into a popup and carries the
 * chosen item back to the binding table. forParameter looks up the entry and fixes the items and
 * their enabled state at that moment. applyResult later needs only the entry index and the item
 * id, so the model need not live until the answer arrives.
 */
#include "editor/midi/MidiLearnMenuModel.h"

#include "editor/midi/MidiEntryText.h"

namespace
{
// Offsets inside a block's run of controlsPerSlot entries; they must match the order in which the
// table lays out a slot's controls.
constexpr int blockOnPosition = 0;
constexpr int blockFirstSwitchPosition = 6;
constexpr int blockSecondSwitchPosition = 7;
} // namespace

bool isOnOffEntry (const MidiBindingTable& table, int index)
{
    if (index < 0 || index >= table.getEntryCount())
        return false;

    if (isBlockEntry (table, index))
    {
        // The remainder drops the slot, so the entry at getFirstBlockEntry() + controlsPerSlot + 6
        // gives 6, just like the same switch in the first block.
        const int position = (index - table.getFirstBlockEntry()) % MidiBindingTable::controlsPerSlot;
        return position == blockOnPosition || position == blockFirstSwitchPosition
               || position == blockSecondSwitchPosition;
    }

    const auto* parameter = table.getParameterForEntry (index);
    return parameter != nullptr && parameter->isBoolean();
}

std::optional<MidiLearnMenuModel> MidiLearnMenuModel::forParameter (const MidiBindingTable& table,
                                                                    const juce::String& parameterId)
{
    const int index = table.findEntryForParameter (parameterId);

    if (index < 0 || isPedalParameterEntry (table, index))
        return std::nullopt;

    MidiLearnMenuModel menu;
    menu.entryIndex = index;
    menu.header = entryMenuLine (table, index);
    menu.items.push_back ({ learnAbsolute, "MIDI Learn: absolute / expression", true });

    if (isOnOffEntry (table, index))
        menu.items.push_back ({ learnToggle, "MIDI Learn: toggle footswitch", true });

    menu.items.push_back ({ clearAssignment, "Clear assignment", true });
    // Greyed out unless a learn is armed; a negative learnTarget means that none is.
    menu.items.push_back ({ cancelLearn, "Cancel MIDI Learn", table.learnTarget.load() >= 0 });
    return menu;
}

void MidiLearnMenuModel::applyResult (MidiBindingTable& table, int entryIndex, int result)
{
    switch (result)
    {
        case learnAbsolute:
            table.armLearn (entryIndex, false);
            break;
        case learnToggle:
            table.armLearn (entryIndex, true);
            break;
        case clearAssignment:
            table.clearBinding (entryIndex);
            break;
        case cancelLearn:
            table.cancelLearn();
            break;
        default:
            break;
    }
}

juce::PopupMenu MidiLearnMenuModel::toPopupMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader (header);

    for (const auto& item : items)
        menu.addItem (item.itemId, item.text, item.enabled);

    return menu;
}
