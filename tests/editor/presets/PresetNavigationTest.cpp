/*
 * Drives a preset controller by steps, menu choices, saves and a broken file, and checks that its
 * name, remembered index, label and the parameter values agree. A step records the position it
 * reaches in the flat list. With -1 remembered, the current name decides where the next step
 * starts. Menu results use their own numbers: 1 for the default, from 1000 for factory presets and
 * from 2000 for user files.
 */
#include "editor/presets/PresetTestSupport.h"

namespace
{
class PresetNavigationTest : public PresetControllerFixture
{
protected:
    // A user preset file as saving writes it, holding the current sound under a name.
    juce::File saveCurrentAs (const juce::String& name)
    {
        const auto file = home.presetsFolder().getChildFile (name + ".preset");
        // Saving also makes the new name current, so a test that needs another starting point has
        // to load one afterwards.
        EXPECT_TRUE (presets->savePresetFile (name, file));
        return file;
    }

    juce::String labelText() const { return label.getText(); }
};

TEST_F (PresetNavigationTest, ANewProcessorShowsDefault)
{
    EXPECT_EQ (presets->getCurrentPresetName(), "Default");
    // -1 means that no place in the list is remembered; "Default" is not an entry of the list.
    EXPECT_EQ (presets->getCurrentPresetIndex(), -1);
    EXPECT_EQ (labelText(), "Default");
    EXPECT_TRUE (home.presetsFolder().isDirectory()) << "detection makes the folder";
}

TEST_F (PresetNavigationTest, FromDefaultNextIsTheFirstAndPreviousTheLast)
{
    presets->loadPreviousPreset();
    EXPECT_EQ (presets->getCurrentPresetName(), "AL Chainsaw2");
    presets->loadDefaultPreset();

    presets->loadNextPreset();
    EXPECT_EQ (presets->getCurrentPresetName(), "BattleHymn");
    EXPECT_EQ (presets->getCurrentPresetIndex(), 0);
    EXPECT_EQ (labelText(), "BattleHymn");
    // Shows that the sound was applied and not just the name: the default preset has 6 here.
    EXPECT_EQ (plainValue (*processor, "ampProfile"), 8.0f);

    presets->loadPreviousPreset();
    EXPECT_EQ (presets->getCurrentPresetName(), "AL Chainsaw2") << "wrapped from position 0 to the last factory preset";
    EXPECT_EQ (presets->getCurrentPresetIndex(), 29);

    presets->loadNextPreset();
    EXPECT_EQ (presets->getCurrentPresetIndex(), 0);
}

TEST_F (PresetNavigationTest, UserFilesFollowTheFactoryPresets)
{
    // Saved in reverse order, so the positions below show that files are listed by name and not by
    // time of saving.
    saveCurrentAs ("zz Last");
    saveCurrentAs ("Aa First");
    // The last save left "Aa First" current. From "Default", which no entry matches, the step back
    // starts at the end of the list, position 31.
    presets->loadDefaultPreset();

    presets->loadPreviousPreset();
    EXPECT_EQ (presets->getCurrentPresetName(), "zz Last");
    EXPECT_EQ (presets->getCurrentPresetIndex(), 31);
    presets->loadPreviousPreset();
    EXPECT_EQ (presets->getCurrentPresetName(), "Aa First");
    EXPECT_EQ (presets->getCurrentPresetIndex(), 30);
}

TEST_F (PresetNavigationTest, AfterAMenuChoiceTheStepSearchesByName)
{
    // The user file named GRIND666: the step goes on from the factory preset of that name.
    setPlainValue (*processor, "gate", -33.0f);
    // The name now stands in the list twice: at 5 as a factory preset and at 30 as this file.
    saveCurrentAs ("GRIND666");
    presets->handlePresetMenuResult (2000);
    EXPECT_EQ (plainValue (*processor, "gate"), -33.0f) << "the user file, not the factory preset";
    EXPECT_EQ (presets->getCurrentPresetIndex(), -1);

    // With no index remembered, the name search finds position 5 first and the step leads to 6. A
    // step on from the file itself, the last of 31 entries, would have wrapped to 0.
    presets->loadNextPreset();
    EXPECT_EQ (presets->getCurrentPresetName(), "MIDDELETE");
    EXPECT_EQ (presets->getCurrentPresetIndex(), 6);
}

TEST_F (PresetNavigationTest, SavingKeepsThePlaceInTheList)
{
    presets->loadNextPreset();
    presets->loadNextPreset();
    ASSERT_EQ (presets->getCurrentPresetIndex(), 1);

    saveCurrentAs ("My Tone");
    EXPECT_EQ (presets->getCurrentPresetName(), "My Tone");
    // "My Tone" stands at position 30, but the remembered index stays at 1. The next step
    // therefore goes to 2 instead of wrapping from 30 to 0.
    EXPECT_EQ (presets->getCurrentPresetIndex(), 1);

    presets->loadNextPreset();
    EXPECT_EQ (presets->getCurrentPresetIndex(), 2);
    EXPECT_EQ (presets->getCurrentPresetName(), "NorthernBlade");
}

TEST_F (PresetNavigationTest, AStepOntoABrokenFileStillMovesThePlace)
{
    // The closing tag of the root is missing, so the file cannot be parsed, but it is still listed
    // as the only user file, at position 30.
    writeFile ("Broken.preset", "<PARAMS><PARAM id=\"gate\" value=\"-10\"/>");
    presets->loadPreviousPreset();
    // The index moves although the load failed and the name stays. Without that, each step back
    // from "Default" would land on the broken file again; this way the next one reaches 29.
    EXPECT_EQ (presets->getCurrentPresetIndex(), 30);
    EXPECT_EQ (presets->getCurrentPresetName(), "Default");
    EXPECT_EQ (labelText(), "Default");
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (messages[0].first, "Load Preset");

    presets->loadPreviousPreset();
    EXPECT_EQ (presets->getCurrentPresetName(), "AL Chainsaw2");
}

TEST_F (PresetNavigationTest, TheMenu)
{
    auto menu = presets->createPresetMenu();
    // The iterator does not descend into submenus by default, so the groups and their presets need
    // iterators of their own.
    juce::PopupMenu::MenuItemIterator items (menu);

    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Default");
    EXPECT_EQ (items.getItem().itemID, 1);

    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Factory");
    ASSERT_NE (items.getItem().subMenu, nullptr);
    {
        juce::StringArray groups;
        // Counts on across all groups without restarting, which ties each identifier to 1000 plus
        // the flat position.
        int expectedId = 1000;
        juce::PopupMenu::MenuItemIterator groupItems (*items.getItem().subMenu);
        while (groupItems.next())
        {
            groups.add (groupItems.getItem().text);
            juce::PopupMenu::MenuItemIterator presetItems (*groupItems.getItem().subMenu);
            while (presetItems.next())
            {
                EXPECT_EQ (presetItems.getItem().itemID, expectedId++);
                EXPECT_TRUE (presetItems.getItem().isEnabled);
                EXPECT_FALSE (presetItems.getItem().isTicked);
            }
        }
        EXPECT_EQ (groups,
                   juce::StringArray (
                       { "Kettlebar Audio", "Corvel Sound", "Odrin - Quellmark", "Tamsin Vehr", "Ashen Loom" }));
        // One past the last identifier seen, 1029, so exactly 30 presets were visited.
        EXPECT_EQ (expectedId, 1030);
    }

    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "User (empty)");
    // The placeholder has an identifier of its own; choosing it must do nothing, as the test of
    // the menu results checks.
    EXPECT_EQ (items.getItem().itemID, 3);
    EXPECT_FALSE (items.next());

    saveCurrentAs ("b");
    saveCurrentAs ("A");
    // Built anew because the first menu was made before these files existed.
    auto withFiles = presets->createPresetMenu();
    juce::PopupMenu::MenuItemIterator again (withFiles);
    // Skips "Default" and "Factory", which were checked above.
    again.next();
    again.next();
    ASSERT_TRUE (again.next());
    EXPECT_EQ (again.getItem().text, "User");
    juce::PopupMenu::MenuItemIterator userItems (*again.getItem().subMenu);
    ASSERT_TRUE (userItems.next());
    EXPECT_EQ (userItems.getItem().text, "A");
    EXPECT_EQ (userItems.getItem().itemID, 2000);
    ASSERT_TRUE (userItems.next());
    EXPECT_EQ (userItems.getItem().text, "b");
    EXPECT_EQ (userItems.getItem().itemID, 2001);
}

TEST_F (PresetNavigationTest, MenuResults)
{
    const auto before = soundText();
    // 0 is what a dismissed popup menu returns, 2 belongs to no item and 3 is the empty user
    // entry. 999 and 1030 lie just outside the factory range, and 2000 would be the first user
    // file, of which there are none here.
    for (const int nothing : { 0, 2, 3, 999, 1030, 2000 })
    {
        presets->handlePresetMenuResult (nothing);
        EXPECT_EQ (soundText(), before) << nothing;
        EXPECT_EQ (presets->getCurrentPresetName(), "Default") << nothing;
    }

    presets->handlePresetMenuResult (1029);
    EXPECT_EQ (presets->getCurrentPresetName(), "AL Chainsaw2");
    // The preset stands at position 29, but a menu choice does not record that place; the next
    // step will search by name.
    EXPECT_EQ (presets->getCurrentPresetIndex(), -1);
    // The name is kept as a property of the parameter tree, where it outlives the controller.
    EXPECT_EQ (parameters().state.getProperty ("grimhaldeCurrentPresetName").toString(), "AL Chainsaw2");

    // Moves a parameter away from its default first, so that the return to 0 below shows a real
    // reset.
    setPlainValue (*processor, "fx2On", 1.0f);
    presets->handlePresetMenuResult (1);
    EXPECT_EQ (presets->getCurrentPresetName(), "Default");
    EXPECT_EQ (plainValue (*processor, "fx2On"), 0.0f);
    EXPECT_EQ (plainValue (*processor, "ampProfile"), 6.0f);
}

TEST_F (PresetNavigationTest, ANewEditorShowsTheStoredName)
{
    presets->handlePresetMenuResult (1005);
    // Only the controller goes; the processor and its stored name live on, as when a host closes
    // an editor and opens another.
    presets.reset();
    // The label belongs to the fixture and would still show the old text, so it is cleared to
    // prove that the new controller fills it.
    label.setText ({}, juce::dontSendNotification);

    presets = makeController();
    EXPECT_EQ (presets->getCurrentPresetName(), "GRIND666");
    // The name survives in the processor's state, the index does not, so the first step in a new
    // editor goes by name.
    EXPECT_EQ (presets->getCurrentPresetIndex(), -1);
    EXPECT_EQ (label.getText(), "GRIND666");
}
} // namespace
