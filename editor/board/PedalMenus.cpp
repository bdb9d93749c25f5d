/*
 * Builds the two popup menus of the board without showing them or acting on a choice. Both get
 * their pedal items from addPedalsOffTheBoard, and whoever shows a menu turns the chosen item id
 * back into a pedal or a removal.
 */
#include "editor/board/PedalMenus.h"

#include <algorithm>

namespace board
{
namespace
{
void addPedalsOffTheBoard (juce::PopupMenu& menu, const std::array<int, numSlots>& boardSlots)
{
    for (int pedal = 0; pedal < numPedals; ++pedal)
    {
        // A pedal already in a slot is not offered, since PedalBoardModel::setPedalInSlot would
        // ignore it.
        if (std::find (boardSlots.begin(), boardSlots.end(), pedal) != boardSlots.end())
            continue;

        const auto& entry = pedalMenuEntries[(size_t) pedal];
        juce::PopupMenu::Item item (juce::String (entry.name) + "   (" + entry.description + ")");
        // Pedal 2 gets id 102. The base also keeps pedal 0 away from id 0, which JUCE reports for
        // a dismissed menu.
        item.itemID = pedalItemBaseId + pedal;
        item.colour = juce::Colour (entry.colour);
        menu.addItem (item);
    }
}
} // namespace

juce::PopupMenu buildPedalSlotMenu (const std::array<int, numSlots>& boardSlots, int slot)
{
    juce::PopupMenu menu;
    const auto current = isSlot (slot) ? boardSlots[(size_t) slot] : -1;

    // An empty slot or an invalid index yields a menu without items.
    if (!isPedal (current))
        return menu;

    const juce::String name (pedalMenuEntries[(size_t) current].name);
    menu.addSectionHeader ("REPLACE " + name + " WITH");
    addPedalsOffTheBoard (menu, boardSlots);
    menu.addSeparator();
    menu.addItem (removeItemId, "Remove " + name + " from the board");
    return menu;
}

juce::PopupMenu buildAddPedalMenu (const std::array<int, numSlots>& boardSlots, int slot)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("ADD A PEDAL TO SLOT " + juce::String (slot + 1));
    addPedalsOffTheBoard (menu, boardSlots);
    return menu;
}
} // namespace board
