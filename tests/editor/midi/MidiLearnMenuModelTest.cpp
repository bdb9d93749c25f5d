/*
 * Checks the menu that one control opens for MIDI learn. forParameter turns a parameter identifier
 * into a model with a table entry, a header and items, or into nothing when no entry can be
 * learned; applyResult carries the chosen item id back to the table. The tests look at the table's
 * learn target, keys and change flag after each answer, and finally at the framework menu made
 * from the model.
 */
#include "editor/midi/MidiLearnMenuModel.h"
#include "editor/midi/MidiTableFixture.h"

#include <vector>

namespace
{
using MidiLearnMenuModelTest = MidiTableFixture;

std::vector<int> itemIds (const MidiLearnMenuModel& menu)
{
    std::vector<int> ids;
    for (const auto& item : menu.items)
        ids.push_back (item.itemId);
    return ids;
}

TEST_F (MidiLearnMenuModelTest, OffersTheToggleLearnOnlyForOnOffTargets)
{
    // Pedals 1 and 7 must be on the board, since a pedal parameter has a menu only while its pedal
    // occupies a slot.
    setBoard ({ 1, 7 });

    const std::vector<std::pair<const char*, bool>> cases {
        { "gatebypass", true }, { "transposeon", true }, { "fx1Sync", true },  { "fxEchoStereo", true },
        { "p1On", true },       { "p1Mode", true },      { "p7Crunch", true }, { "p7Scoop", true },
        { "gate", false },      { "ampProfile", false }, { "fx2Type", false }, { "transpose", false },
        { "p1Drive", false },   { "p7Mix", false },      { "fx3b16k", false }, { "input", false },
    };

    for (const auto& [identifier, toggle] : cases)
    {
        const auto menu = MidiLearnMenuModel::forParameter (table(), identifier);
        ASSERT_TRUE (menu.has_value()) << identifier;

        // Without a toggle the id 2 is left out and the others keep their numbers, so an answer
        // means the same in both forms of the menu.
        const std::vector<int> expected = toggle ? std::vector<int> { 1, 2, 3, 4 } : std::vector<int> { 1, 3, 4 };
        EXPECT_EQ (itemIds (*menu), expected) << identifier;
    }
}

TEST_F (MidiLearnMenuModelTest, ItemTextsAndTheHeaderNameTheTargetAndItsAssignment)
{
    bind ("gatebypass", 0x2215);
    const auto menu = MidiLearnMenuModel::forParameter (table(), "gatebypass");
    ASSERT_TRUE (menu.has_value());

    EXPECT_EQ (menu->entryIndex, entry ("gatebypass"));
    EXPECT_EQ (menu->header, "Gate Bypass - Ch 3 CC 20 (toggle)");
    ASSERT_EQ (menu->items.size(), 4u);
    EXPECT_EQ (menu->items[0].text, "MIDI Learn: absolute / expression");
    EXPECT_EQ (menu->items[1].text, "MIDI Learn: toggle footswitch");
    EXPECT_EQ (menu->items[2].text, "Clear assignment");
    EXPECT_EQ (menu->items[3].text, "Cancel MIDI Learn");
    EXPECT_TRUE (menu->items[0].enabled && menu->items[1].enabled && menu->items[2].enabled);
    EXPECT_FALSE (menu->items[3].enabled) << "nothing to cancel while no learn is armed";

    // The learn is armed for another entry, which shows that cancelling is offered in any
    // control's menu. The model is built anew because the earlier one keeps the state it was made
    // from.
    table().armLearn (entry ("gate"), false);
    EXPECT_TRUE (MidiLearnMenuModel::forParameter (table(), "gatebypass")->items[3].enabled);
}

TEST_F (MidiLearnMenuModelTest, APedalControlOpensTheBlockOfItsSlotAndNothingWhenOffTheBoard)
{
    setBoard ({ 1, 2 });
    // Pedal 3 is on no slot yet, so its control has no block to bind; an unknown identifier gives
    // the same empty result.
    EXPECT_FALSE (MidiLearnMenuModel::forParameter (table(), "p3Fuzz").has_value());
    EXPECT_FALSE (MidiLearnMenuModel::forParameter (table(), "noSuchParameter").has_value());

    setBoard ({ 1, 2, 3 });
    const auto menu = MidiLearnMenuModel::forParameter (table(), "p3Fuzz");
    ASSERT_TRUE (menu.has_value());
    // Pedal 3 sits in the third slot, index 2, and its first knob is position 1, after the On
    // switch at position 0.
    EXPECT_EQ (menu->entryIndex, blockEntry (2, 1));
    EXPECT_EQ (menu->header, "Block 3 Knob 1 (Hyper Fuzz) - Unassigned");
}

TEST_F (MidiLearnMenuModelTest, TheFourAnswersArmClearAndCancel)
{
    const int gate = entry ("gate");
    const int on = blockEntry (1, 0);

    MidiLearnMenuModel::applyResult (table(), gate, MidiLearnMenuModel::learnAbsolute);
    EXPECT_EQ (table().learnTarget.load(), gate);

    MidiLearnMenuModel::applyResult (table(), on, MidiLearnMenuModel::learnToggle);
    // The pending target is one number: the entry index, plus 0x2000 when a toggle is to be
    // learned.
    EXPECT_EQ (table().learnTarget.load(), on + 0x2000) << "another learn replaces the pending one";

    MidiLearnMenuModel::applyResult (table(), on, MidiLearnMenuModel::cancelLearn);
    EXPECT_EQ (table().learnTarget.load(), -1);

    bind ("gate", 0x0008);
    MidiLearnMenuModel::applyResult (table(), gate, MidiLearnMenuModel::learnAbsolute);
    // Neither restoring a binding nor arming a learn raises the flag, so the change seen below
    // comes from the clearing.
    ASSERT_FALSE (table().bindingsChanged.load());
    MidiLearnMenuModel::applyResult (table(), gate, MidiLearnMenuModel::clearAssignment);
    EXPECT_EQ (table().getBindingKey (gate), 0);
    // The exchange reads the flag and lowers it at once, so the next step can show that it is
    // raised again.
    EXPECT_TRUE (table().bindingsChanged.exchange (false));
    EXPECT_EQ (table().learnTarget.load(), -1);

    // Arms one entry and clears another: gate has no binding left at this point, and the pending
    // learn belongs to the block entry.
    MidiLearnMenuModel::applyResult (table(), on, MidiLearnMenuModel::learnAbsolute);
    MidiLearnMenuModel::applyResult (table(), gate, MidiLearnMenuModel::clearAssignment);
    EXPECT_TRUE (table().bindingsChanged.exchange (false)) << "clearing an unassigned entry still flags a change";
    EXPECT_EQ (table().learnTarget.load(), -1) << "and disarms the pending learn";

    // Sets up both a binding and a pending learn, so an answer wrongly taken for clear, learn or
    // cancel would show in one of the checks below.
    bind ("output", 0x0010);
    MidiLearnMenuModel::applyResult (table(), on, MidiLearnMenuModel::learnToggle);
    // A dismissed popup menu answers 0; 5 and -1 lie just outside the four ids in use.
    for (const int ignored : { 0, 5, -1 })
        MidiLearnMenuModel::applyResult (table(), entry ("output"), ignored);
    EXPECT_EQ (table().learnTarget.load(), on + 0x2000);
    EXPECT_EQ (table().getBindingKey (entry ("output")), 0x0010);
    EXPECT_FALSE (table().bindingsChanged.load());
}

TEST_F (MidiLearnMenuModelTest, TheFrameworkMenuHoldsTheHeaderAndTheItems)
{
    const auto model = MidiLearnMenuModel::forParameter (table(), "gate");
    ASSERT_TRUE (model.has_value());
    const auto menu = model->toPopupMenu();

    std::vector<juce::String> texts;
    std::vector<int> ids;
    std::vector<bool> headers;

    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
    {
        texts.push_back (item.getItem().text);
        ids.push_back (item.getItem().itemID);
        headers.push_back (item.getItem().isSectionHeader);
    }

    ASSERT_EQ (texts.size(), 4u);
    EXPECT_EQ (texts[0], "Gate - Unassigned");
    EXPECT_TRUE (headers[0]);
    // The section header has no id and reads as 0. Gate is no on/off target, so 2 is absent.
    EXPECT_EQ (ids, (std::vector<int> { 0, 1, 3, 4 }));
    EXPECT_EQ (texts[3], "Cancel MIDI Learn");
}
} // namespace
