/*
 * Sorts the table's entries into submenus and decodes the picked item. The entry index is carried
 * in the item id, so applyResult can find the target again without the model that built the menu.
 */
#include "editor/midi/MidiOverviewModel.h"

#include "editor/midi/MidiEntryText.h"

#include <array>

namespace
{
// These index overview.submenus, so they must match the order in which fromTable adds the
// submenus: with four slots the blocks take 1 to 4 and FX takes 5.
constexpr int ampGlobalMenu = 0;
constexpr int firstBlockMenu = 1;
constexpr int fxMenu = firstBlockMenu + MidiBindingTable::numSlots;

int submenuOfEntry (const MidiBindingTable& table, int index)
{
    // The whole-number division gives the slot: the first entry of the second block is
    // controlsPerSlot entries in, which gives 1 and so submenu 2, "Block 2".
    if (isBlockEntry (table, index))
        return firstBlockMenu + (index - table.getFirstBlockEntry()) / MidiBindingTable::controlsPerSlot;

    // The prefix test is case-sensitive; an identifier such as "fxbypass" goes to FX, and whatever
    // lacks the prefix lands in Amp / Global.
    return entryParameterId (table, index).startsWith ("fx") ? fxMenu : ampGlobalMenu;
}
} // namespace

bool isListedInMidiOverview (const MidiBindingTable& table, int index)
{
    static const std::array<const char*, 5> unlisted {
        "stereo", "pedalOrder", "pedalSlots", "pedalBoard", "pedalChain"
    };

    if (isPedalParameterEntry (table, index))
        return false;

    const auto identifier = entryParameterId (table, index);

    for (const auto* name : unlisted)
        if (identifier == name)
            return false;

    return true;
}

MidiOverviewModel MidiOverviewModel::fromTable (const MidiBindingTable& table)
{
    MidiOverviewModel overview;
    overview.header = "Right-click a knob or switch to learn MIDI";
    overview.cancelItem = { cancelLearnItem, "Cancel MIDI Learn", table.learnTarget.load() >= 0 };

    overview.submenus.push_back ({ "Amp / Global", {} });
    for (int slot = 1; slot <= MidiBindingTable::numSlots; ++slot)
        overview.submenus.push_back ({ "Block " + juce::String (slot), {} });
    overview.submenus.push_back ({ "FX", {} });

    for (int index = 0; index < table.getEntryCount(); ++index)
        if (isListedInMidiOverview (table, index))
            overview.submenus[static_cast<size_t> (submenuOfEntry (table, index))].items.push_back (
                { firstEntryItem + index, entryMenuLine (table, index), true });

    return overview;
}

juce::String MidiOverviewModel::applyResult (MidiBindingTable& table, int result)
{
    if (result == cancelLearnItem)
        table.cancelLearn();

    // Id 107 stands for entry 7. A dismissed menu (0) and the cancel item stay below
    // firstEntryItem and give no follow-up menu.
    if (result >= firstEntryItem)
        return entryParameterId (table, result - firstEntryItem);

    return {};
}

juce::PopupMenu MidiOverviewModel::toPopupMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader (header);
    menu.addItem (cancelItem.itemId, cancelItem.text, cancelItem.enabled);

    for (const auto& submenu : submenus)
    {
        juce::PopupMenu items;

        for (const auto& item : submenu.items)
            items.addItem (item.itemId, item.text, item.enabled);

        menu.addSubMenu (submenu.name, items);
    }

    return menu;
}
