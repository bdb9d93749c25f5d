/*
 * Checks the model behind the menu that lists all targets in sections. fromTable reads names,
 * assignments and the armed state from the binding table, and item ids encode table indices, which
 * the helpers decode to compare identifiers. applyResult either cancels a learn or returns the
 * identifier whose learn menu should open next, with an empty string for nothing to open. The last
 * test checks the framework menu built from the model.
 */
#include "editor/midi/MidiOverviewModel.h"
#include "editor/midi/MidiTableFixture.h"

#include <set>
#include <vector>

namespace
{
using MidiOverviewModelTest = MidiTableFixture;

std::vector<juce::String> submenuNames (const MidiOverviewModel& overview)
{
    std::vector<juce::String> names;
    for (const auto& submenu : overview.submenus)
        names.push_back (submenu.name);
    return names;
}

// Turns each item id back into a table index by taking off the first entry id, then asks the table
// for the identifier. It also expects every item to be enabled, so the tests that use it check
// that as well.
std::vector<juce::String> identifiersIn (const MidiOverviewModel::Submenu& submenu, const MidiBindingTable& table)
{
    std::vector<juce::String> identifiers;
    for (const auto& item : submenu.items)
    {
        EXPECT_TRUE (item.enabled);
        identifiers.push_back (table.getParameterId (item.itemId - MidiOverviewModel::firstEntryItem));
    }
    return identifiers;
}

TEST_F (MidiOverviewModelTest, ListsEveryLearnableTargetOnceInItsSection)
{
    const auto overview = MidiOverviewModel::fromTable (table());

    EXPECT_EQ (overview.header, "Right-click a knob or switch to learn MIDI");
    EXPECT_EQ (submenuNames (overview),
               (std::vector<juce::String> { "Amp / Global", "Block 1", "Block 2", "Block 3", "Block 4", "FX" }));
    ASSERT_EQ (overview.submenus.size(), 6u);

    // The order counts too: the vectors are compared element by element, and a later test finds
    // gate at index 3.
    const std::vector<juce::String> ampGlobal {
        "input",      "pre",          "gatebypass", "gate",     "tone",     "pedalbypass", "ampbypass", "eq_low",
        "eq_mid",     "eq_high",      "tight",      "tame",     "presence", "depth",       "pedalMix",  "output",
        "ampProfile", "pedalProfile", "irChoice",   "irenable", "bypass",   "uiPage",      "transpose", "transposeon",
    };
    EXPECT_EQ (identifiersIn (overview.submenus[0], table()), ampGlobal);

    for (int slot = 0; slot < 4; ++slot)
    {
        std::vector<juce::String> block;
        for (const char* control : { "On", "Knob1", "Knob2", "Knob3", "Knob4", "Knob5", "Switch1", "Switch2" })
            block.push_back ("midiBlock" + juce::String (slot + 1) + control);
        // Submenu 0 holds the global targets, so slot 0 is found at index 1.
        EXPECT_EQ (identifiersIn (overview.submenus[static_cast<size_t> (slot + 1)], table()), block)
            << "slot " << slot;
    }

    const auto fx = identifiersIn (overview.submenus[5], table());
    EXPECT_EQ (fx.size(), 28u);
    for (const auto& identifier : fx)
        EXPECT_TRUE (identifier.startsWith ("fx")) << identifier;
    EXPECT_EQ (fx.front(), "fxbypass");
    EXPECT_EQ (fx.back(), "fx2Shimmer");
}

TEST_F (MidiOverviewModelTest, NeverListsPedalParametersChainEncodingsOrStereo)
{
    const auto overview = MidiOverviewModel::fromTable (table());
    std::set<juce::String> listed;

    for (const auto& submenu : overview.submenus)
        for (const auto& identifier : identifiersIn (submenu, table()))
            EXPECT_TRUE (listed.insert (identifier).second) << identifier << " is listed twice";

    // Pedal controls are reached through the block entries of their slots, so their own parameters
    // must not appear here.
    for (const char* identifier :
         { "stereo", "pedalOrder", "pedalSlots", "pedalBoard", "pedalChain", "p1Drive", "p3Fuzz", "p7On", "p4Mode" })
        EXPECT_EQ (listed.count (identifier), 0u) << identifier;

    // 24 global targets, four blocks of eight and 28 effects make 84. The sum guards against extra
    // entries that the names above would miss.
    EXPECT_EQ (listed.size(), 24u + 32u + 28u);
}

TEST_F (MidiOverviewModelTest, ItemsShowTheAssignmentAndTheBlocksThePedalInTheirSlot)
{
    // The first slot is empty and the second holds pedal 3, so the two blocks show both forms of
    // the name.
    setBoard ({ 0, 3 });
    bind ("gate", 0x0008);
    // The binding is stored under the pedal's own parameter but appears on Block 2 Knob 1, the
    // entry of the slot where pedal 3 sits.
    bind ("p3Fuzz", 0x193D);

    const auto overview = MidiOverviewModel::fromTable (table());
    const auto& gateItem = overview.submenus[0].items[3];
    EXPECT_EQ (gateItem.itemId, 100 + entry ("gate"));
    EXPECT_EQ (gateItem.text, "Gate - Ch 1 CC 7 (absolute)");
    EXPECT_EQ (overview.submenus[0].items[0].text, "Input - Unassigned");

    EXPECT_EQ (overview.submenus[1].items[0].text, "Block 1 On (not available) - Unassigned");
    EXPECT_EQ (overview.submenus[2].items[1].text, "Block 2 Knob 1 (Hyper Fuzz) - Ch 10 Note 60 (absolute)");
}

TEST_F (MidiOverviewModelTest, CancelIsEnabledOnlyWhileALearnIsArmedAndCancelsIt)
{
    EXPECT_EQ (MidiOverviewModel::fromTable (table()).cancelItem.text, "Cancel MIDI Learn");
    EXPECT_FALSE (MidiOverviewModel::fromTable (table()).cancelItem.enabled);

    // Armed as a toggle, so the pending target is the gate index plus 0x2000.
    table().armLearn (entry ("gate"), true);
    EXPECT_TRUE (MidiOverviewModel::fromTable (table()).cancelItem.enabled);

    // 0 is the answer of a menu closed without a choice: the learn stays armed and no menu is
    // named.
    EXPECT_EQ (MidiOverviewModel::applyResult (table(), 0), juce::String());
    EXPECT_EQ (table().learnTarget.load(), entry ("gate") + 0x2000) << "dismissing changes nothing";

    EXPECT_EQ (MidiOverviewModel::applyResult (table(), MidiOverviewModel::cancelLearnItem), juce::String());
    EXPECT_EQ (table().learnTarget.load(), -1);
}

TEST_F (MidiOverviewModelTest, PickingATargetNamesTheLearnMenuToOpen)
{
    EXPECT_EQ (MidiOverviewModel::applyResult (table(), 100 + entry ("fx1Time")), "fx1Time");
    // Slot index 3 and position 7 give the last control of the last block, Switch2 of block 4.
    EXPECT_EQ (MidiOverviewModel::applyResult (table(), 100 + blockEntry (3, 7)), "midiBlock4Switch2");
    // One past the last entry, and below it an id between the cancel item and the first entry at
    // 100: neither names a target.
    EXPECT_EQ (MidiOverviewModel::applyResult (table(), 100 + table().getEntryCount()), juce::String());
    EXPECT_EQ (MidiOverviewModel::applyResult (table(), 2), juce::String());
}

TEST_F (MidiOverviewModelTest, TheFrameworkMenuHoldsSixSubmenusEvenWhenEmpty)
{
    auto overview = MidiOverviewModel::fromTable (table());
    // Empties Block 1 by hand, since a model taken from the table fills every block with eight
    // items.
    overview.submenus[1].items.clear();
    const auto menu = overview.toPopupMenu();

    std::vector<juce::String> texts;
    std::vector<int> submenuSizes;

    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
    {
        texts.push_back (item.getItem().text);
        // The header and the cancel item carry no submenu, so only the six sections add a size.
        if (auto* submenu = item.getItem().subMenu.get())
            submenuSizes.push_back (submenu->getNumItems());
    }

    EXPECT_EQ (texts,
               (std::vector<juce::String> { "Right-click a knob or switch to learn MIDI",
                                            "Cancel MIDI Learn",
                                            "Amp / Global",
                                            "Block 1",
                                            "Block 2",
                                            "Block 3",
                                            "Block 4",
                                            "FX" }));
    // The 0 for Block 1 shows that an empty section keeps its place instead of being dropped.
    EXPECT_EQ (submenuSizes, (std::vector<int> { 24, 0, 8, 8, 8, 28 }));
}
} // namespace
