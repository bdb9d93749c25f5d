/*
 * Checks the flat list that preset stepping works on: the factory groups in a fixed order, then
 * the user files. Each test starts from a freshly filled factory table, flattens it with made-up
 * file paths where a list is needed, and compares positions, menu identifiers and steps with fixed
 * numbers. The functions under test get the table or the entries as arguments, so no processor,
 * editor or preset folder takes part.
 */
#include "editor/presets/PresetList.h"

#include <gtest/gtest.h>

namespace
{
class PresetListTest : public ::testing::Test
{
protected:
    void SetUp() override { buildFactoryPresets (table); }

    std::vector<PresetListEntry> listWithUserFiles (const juce::StringArray& names) const
    {
        juce::Array<juce::File> files;
        // These paths are never created on disk; an entry's name has to come from the path alone.
        for (const auto& name : names)
            files.add (juce::File ("/presets").getChildFile (name + ".preset"));
        return buildPresetList (table, files);
    }

    FactoryPresetTable table;
};

TEST_F (PresetListTest, PartnerAndMakerGroupsLead)
{
    EXPECT_EQ (orderedPresetGroups (table),
               (std::vector<juce::String> {
                   "Kettlebar Audio", "Corvel Sound", "Odrin - Quellmark", "Tamsin Vehr", "Ashen Loom" }));

    // Groups outside the built-in five follow, once each; missing ones are skipped.
    FactoryPresetTable other;
    // Indexing alone creates a group with no presets in it, which is enough to test the order.
    other["Zeta"];
    other["Corvel Sound"];
    other["Alpha"];
    // "Zeta" went in before "Alpha" but is expected after it, so the extra groups do not follow
    // insertion order.
    EXPECT_EQ (orderedPresetGroups (other), (std::vector<juce::String> { "Corvel Sound", "Alpha", "Zeta" }));
}

TEST_F (PresetListTest, FlatPositions)
{
    const auto entries = listWithUserFiles ({ "Mine", "Yours" });
    // 30 factory presets plus 2 files. A shorter list must stop the test here, because the checks
    // below index up to 31.
    ASSERT_EQ (entries.size(), 32u);

    // Some rows sit on both sides of a group border: position 5 is the first preset of the second
    // group, so the first group fills 0 to 4.
    const std::pair<int, const char*> positions[] = {
        { 0, "BattleHymn" },    { 4, "ThorsHammer" },   { 5, "GRIND666" },
        { 10, "FUZZMUFFIN" },   { 11, "All Time Low" }, { 20, "That Splitcoil Feeling" },
        { 21, "DesertDoom" },   { 26, "Thunderkiss" },  { 27, "AL Chug" },
        { 29, "AL Chainsaw2" }, { 30, "Mine" },         { 31, "Yours" },
    };
    for (const auto& [position, name] : positions)
        EXPECT_EQ (entries[static_cast<size_t> (position)].name, name) << position;

    EXPECT_TRUE (entries[5].isFactory);
    EXPECT_EQ (entries[5].group, "Corvel Sound");
    // Comparing two value trees asks whether they refer to the same underlying object, so a copy
    // with equal content would fail.
    EXPECT_TRUE (entries[5].state == table.at ("Corvel Sound").front().state) << "shared with the table, not copied";
    EXPECT_FALSE (entries[30].isFactory);
    EXPECT_EQ (entries[30].file.getFileName(), "Mine.preset");
    EXPECT_FALSE (entries[30].state.isValid());
}

TEST_F (PresetListTest, MenuIdentifiersCountFromOneThousandInFlatOrder)
{
    EXPECT_EQ (findFactoryPresetForMenuId (table, 1000)->name, "BattleHymn");
    EXPECT_EQ (findFactoryPresetForMenuId (table, 1005)->name, "GRIND666");
    EXPECT_EQ (findFactoryPresetForMenuId (table, 1029)->name, "AL Chainsaw2");
    // Identifier minus 1000 is the flat position, so 1030 means position 30, one past the last
    // factory preset.
    EXPECT_EQ (findFactoryPresetForMenuId (table, 1030), nullptr);
    EXPECT_EQ (findFactoryPresetForMenuId (table, 999), nullptr);
}

TEST_F (PresetListTest, Steps)
{
    struct Case
    {
        // Only zero or non-zero matters: any value but 0 selects the same fixed pair of files.
        int userFiles;
        int index;
        const char* name;
        PresetStep step;
        int expected;
    };
    // Expected values are positions in a list of 30 or 32 entries. Index 40 in a list of 30 gives
    // (40 + 1) % 30 = 11 forwards and (40 - 1) % 30 = 9 backwards.
    const Case cases[] = {
        // From "Default": no entry has that name.
        { 0, -1, "Default", PresetStep::next, 0 },
        { 0, -1, "Default", PresetStep::previous, 29 },
        { 2, -1, "Default", PresetStep::previous, 31 },
        // Wrap-around both ways.
        { 2, 31, "Yours", PresetStep::next, 0 },
        { 2, 0, "BattleHymn", PresetStep::previous, 31 },
        // A remembered index beyond a list that got shorter.
        { 0, 40, "Gone", PresetStep::next, 11 },
        { 0, 40, "Gone", PresetStep::previous, 9 },
        // By name (first entry of that name, case-sensitive) when no index is remembered.
        { 2, -1, "GRIND666", PresetStep::next, 6 },
        { 2, -1, "GRIND666", PresetStep::previous, 4 },
        { 2, -1, "grind666", PresetStep::next, 0 },
        { 2, -1, "Yours", PresetStep::next, 0 },
    };

    for (const auto& testCase : cases)
    {
        // The first file repeats the factory name at position 5, so the list holds it at 5 and at
        // 30. The search must stop at 5, giving 6 and 4; from 30 the steps would give 31 and 29.
        const auto entries = listWithUserFiles (testCase.userFiles == 0 ? juce::StringArray()
                                                                        : juce::StringArray { "GRIND666", "Yours" });
        EXPECT_EQ (stepPresetPosition (entries, testCase.index, testCase.name, testCase.step), testCase.expected)
            << testCase.userFiles << " files, index " << testCase.index << ", " << testCase.name;
    }

    // An empty list has no position to move to, so the answer is -1 even with an index remembered.
    EXPECT_EQ (stepPresetPosition ({}, 3, "x", PresetStep::next), -1);
}
} // namespace
