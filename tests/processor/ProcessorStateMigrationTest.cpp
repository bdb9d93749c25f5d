/*
 * Checks that trees in older parameter layouts come out with the current pedal, chain and effect
 * values. The table test calls ProcessorState directly on trees holding doubles, while the restore
 * tests send text values through a binary blob and read the live parameters. Between them they pin
 * the order of work: values are repaired first, then migrated, then installed. Which ids a state
 * has matters as much as their values, since a missing id can select a migration.
 */
#include "processor/ProcessorStateFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

// Older layouts of the state, and damaged values in them, brought to the current one.
namespace
{
using namespace state_test;

// One older state and what it must become. Only the ids in expected are checked, so a case lists
// just the values it is about.
struct MigrationCase
{
    const char* what;
    Values state;
    std::map<juce::String, double> expected;
};

TEST_F (ProcessorStateTest, MigratesEachOlderLayout)
{
    // Three encodings describe the same four pedal places, first place in the lowest digit:
    // pedalChain in base 16, pedalBoard in base 7, pedalSlots in base 5. Board 1042 is 6 + 1*7 +
    // 0*49 + 3*343, giving chain 0x3016. Slots can't hold a 6, so that place becomes 0 there: 0 +
    // 1*5 + 0*25 + 3*125 = 380. Board 2400 has the digits 6, 6, 6, 6, and only the first 6 stays.
    // The older tone runs from -1 to 1 and maps to (tone + 1) / 2.
    const std::vector<MigrationCase> cases {
        { "single pedal, profile 2.5 rounds to Hyper",
          { { "pedalProfile", 2.5 }, { "pedalMix", 0.3 }, { "tone", -1.0 } },
          { { "p1On", 0 },
            { "p2On", 0 },
            { "p3On", 1 },
            { "p4On", 0 },
            { "p3Mix", 0.3 },
            { "p3Tone", 0 },
            { "p3Mode", 0 },
            { "p3Burn", 0.4 },
            { "pedalChain", 3 },
            { "pedalBoard", 3 },
            { "pedalSlots", 3 } } },
        { "single pedal, profile 0 is Scream; a missing mix is 0",
          { { "pedalProfile", 0.0 }, { "tone", 1.0 } },
          { { "p1On", 1 }, { "p1Mix", 0 }, { "p1Tone", 1 }, { "p1Mode", 0 }, { "pedalChain", 1 } } },
        { "single pedal without a profile is Scream",
          { { "pedalMix", 0.8 } },
          { { "p1On", 1 }, { "p1Mix", 0.8 }, { "p1Tone", 0.5 } } },
        { "single pedal, profile 2 is Scream in its second mode",
          { { "pedalProfile", 2.0 }, { "pedalMix", 0.5 }, { "tone", 0.0 } },
          { { "p1On", 1 }, { "p1Mode", 1 }, { "p1Drive", 0.65 }, { "p1Mix", 0.5 }, { "p1Tone", 0.5 } } },
        { "single pedal, profile 4 keeps the Chaos values it has",
          { { "pedalProfile", 4.0 }, { "pedalMix", 0.25 }, { "p4Dist", 0.2 } },
          { { "p4On", 1 },
            { "p4Dist", 0.2 },
            { "p4Mix", 0.25 },
            { "p4Low", 0.8 },
            { "p4High", 0.8 },
            { "p4Mode", 0 },
            { "pedalChain", 4 },
            { "pedalBoard", 4 },
            { "pedalSlots", 4 } } },
        { "a state with p1On is not a single-pedal state",
          { { "p1On", 0.0 }, { "pedalProfile", 3.0 }, { "pedalChain", 0.0 } },
          { { "p1On", 0 }, { "pedalChain", 0 } } },
        { "base 7 board 2400: repeats are empty",
          { { "p1On", 1.0 }, { "pedalBoard", 2400.0 } },
          { { "pedalChain", 6 }, { "pedalBoard", 6 }, { "pedalSlots", 0 } } },
        { "base 7 board 1042: OD-X, Scream, empty, Hyper",
          { { "p1On", 1.0 }, { "pedalBoard", 1042.0 }, { "pedalSlots", 3.0 } },
          { { "pedalChain", 0x3016 }, { "pedalBoard", 1042 }, { "pedalSlots", 380 } } },
        { "base 5 slots 380: empty, Scream, empty, Hyper",
          { { "p1On", 1.0 }, { "pedalSlots", 380.0 } },
          { { "pedalChain", 0x3010 }, { "pedalBoard", 1036 }, { "pedalSlots", 380 } } },
        { "order 2 with Scream and Hyper on",
          { { "p1On", 1.0 }, { "p2On", 0.0 }, { "p3On", 1.0 }, { "pedalOrder", 2.0 } },
          { { "pedalChain", 0x31 }, { "pedalBoard", 22 }, { "pedalSlots", 16 } } },
        { "order with every pedal off gives Scream alone",
          { { "p1On", 0.0 }, { "pedalOrder", 23.0 } },
          { { "pedalChain", 1 }, { "pedalBoard", 1 }, { "pedalSlots", 1 } } },
        { "a chain keeps older encodings that disagree with it",
          { { "p1On", 1.0 }, { "pedalChain", 0x700 }, { "pedalBoard", 5.0 }, { "pedalSlots", 2.0 } },
          { { "pedalChain", 0x700 }, { "pedalBoard", 5 }, { "pedalSlots", 2 } } },
        { "effects without stereo switches are mono",
          { { "p1On", 1.0 } },
          { { "fxStereo", 0 },
            { "fxEchoStereo", 0 },
            { "fxChamberStereo", 0 },
            { "fx2Shimmer", 0 },
            { "fx1Sync", 0 },
            { "fx1PingPong", 1 } } },
        { "echo and chamber follow an older stereo switch",
          { { "p1On", 1.0 }, { "fxStereo", 1.0 }, { "fxChamberStereo", 0.0 } },
          { { "fxStereo", 1 }, { "fxEchoStereo", 1 }, { "fxChamberStereo", 0 } } },
        { "the fifth chamber type is Hall with shimmer",
          { { "p1On", 1.0 }, { "fx2Type", 4.0 } },
          { { "fx2Type", 2 }, { "fx2Shimmer", 1 } } },
        { "the fifth chamber type keeps a shimmer switch it has",
          { { "p1On", 1.0 }, { "fx2Type", 4.0 }, { "fx2Shimmer", 0.0 } },
          { { "fx2Type", 2 }, { "fx2Shimmer", 0 } } },
    };

    for (const auto& migrationCase : cases)
    {
        const auto original = makeState (migrationCase.state);
        // Copies of a ValueTree share their data, so a second handle would change along with the
        // original. Text taken before the call is an independent record to compare with.
        const auto originalText = original.toXmlString();
        const auto migrated = ProcessorState::prepareForInstall (original, tree());

        // An expected id that the migrated tree lacks reads as NaN and fails here.
        for (const auto& [identifier, value] : migrationCase.expected)
            EXPECT_NEAR (treeValue (migrated, identifier), value, 1e-6) << migrationCase.what << ": " << identifier;

        EXPECT_EQ (original.toXmlString(), originalText) << migrationCase.what << ": the given tree stays as it was";

        // Runs the three migrations by hand on a tree that has already been through them. A saved
        // state is migrated again each time it is loaded, so a step that didn't recognise its own
        // result would shift the sound a little on every load.
        auto again = ProcessorState::migratePedalModelState (migrated);
        ProcessorState::migratePedalChainState (again);
        ProcessorState::migrateFxState (again);
        EXPECT_EQ (again.toXmlString(), migrated.toXmlString())
            << migrationCase.what << ": migrating twice changes nothing";
    }
}

TEST_F (ProcessorStateTest, RestoresAnOlderSinglePedalStateAsItsBoard)
{
    // Values are given as text because that is how they arrive from XML.
    restore (*processor,
             blobOf (makeState ({ { "pedalProfile", "3" },
                                  { "pedalMix", "0.4" },
                                  { "tone", "0.5" },
                                  { "fx2Type", "4" },
                                  { "ampProfile", "2" } })));

    EXPECT_EQ (plainValue (*processor, "p3On"), 1.0f);
    EXPECT_EQ (plainValue (*processor, "p1On"), 0.0f);
    EXPECT_NEAR (plainValue (*processor, "p3Mix"), 0.4f, 1e-6f);
    // The older tone 0.5 becomes (0.5 + 1) / 2 = 0.75.
    EXPECT_NEAR (plainValue (*processor, "p3Tone"), 0.75f, 1e-6f);
    EXPECT_NEAR (plainValue (*processor, "p3Burn"), 0.4f, 1e-6f);
    EXPECT_EQ (plainValue (*processor, "pedalChain"), 3.0f);
    EXPECT_EQ (plainValue (*processor, "fx2Type"), 2.0f);
    EXPECT_EQ (plainValue (*processor, "fx2Shimmer"), 1.0f);
    // A new processor starts with this switch at 1, so 0 shows that the migration filled in the
    // missing switch as mono. The gate below has no such rule and keeps its start-up value.
    EXPECT_EQ (plainValue (*processor, "fxEchoStereo"), 0.0f);
    EXPECT_EQ (plainValue (*processor, "ampProfile"), 2.0f);
    EXPECT_EQ (plainValue (*processor, "gate"), -60.0f) << "a parameter the state lacks keeps its value";
}

TEST_F (ProcessorStateTest, RepairsNonFiniteAndOutOfRangeValuesBeforeMigrating)
{
    restore (*processor,
             blobOf (makeState ({
                 { "p1On", "1" },
                 { "fx1Time", "nan" },
                 { "eq_low", "inf" },
                 { "eq_mid", "-inf" },
                 { "presence", "1e400" },
                 { "gate", "1e300" },
                 { "input", "-1e30" },
                 { "pedalChain", "1e30" },
                 { "fx3b1k", "-99" },
                 { "ampProfile", "nan" },
                 { "fx2Type", "7" },
             })));

    // Non-finite values take the layout default, which need not be the start-up value: ampProfile
    // comes back as 5 here although a new processor starts at 6. Finite values are clamped to the
    // nearer end of the range instead, so gate 1e300 becomes 0 and input -1e30 becomes -24. The
    // text 1e400 is too large for a double and counts as non-finite.
    EXPECT_NEAR (plainValue (*processor, "fx1Time"), 0.35f, 1e-6f);
    EXPECT_EQ (plainValue (*processor, "eq_low"), 0.0f);
    EXPECT_EQ (plainValue (*processor, "eq_mid"), 0.0f);
    EXPECT_EQ (plainValue (*processor, "presence"), 0.0f);
    EXPECT_EQ (plainValue (*processor, "gate"), 0.0f);
    EXPECT_EQ (plainValue (*processor, "input"), -24.0f);
    // 65535 is 0xFFFF, the largest value four hexadecimal digits can hold.
    EXPECT_EQ (plainValue (*processor, "pedalChain"), 65535.0f);
    EXPECT_EQ (plainValue (*processor, "fx3b1k"), -12.0f);
    EXPECT_EQ (plainValue (*processor, "ampProfile"), 5.0f);
    // 7 is first clamped to 4, and the migration then turns 4 into 2. Clamping straight to the
    // current types would lose the older fifth one.
    EXPECT_EQ (plainValue (*processor, "fx2Type"), 2.0f) << "a huge chamber type is clamped to the old fifth type";
    expectEveryParameterSane ("non-finite values");

    // A non-finite legacy value no longer reaches the migrations' rounding.
    restore (*processor,
             blobOf (makeState ({ { "pedalProfile", "nan" }, { "pedalMix", "inf" }, { "pedalBoard", "-1e300" } })));
    EXPECT_EQ (plainValue (*processor, "p1On"), 1.0f);
    // A mix that is present but infinite takes the default 0.5, unlike a missing mix, which the
    // table above expects to become 0.
    EXPECT_EQ (plainValue (*processor, "p1Mix"), 0.5f) << "the layout default of the legacy mix";
    // The board is clamped to 0, an empty board, and it decides the chain even though the first
    // pedal is on. The previous restore left 65535 here, so the 0 must come from this state.
    EXPECT_EQ (plainValue (*processor, "pedalChain"), 0.0f);
    expectEveryParameterSane ("non-finite legacy values");
}

TEST_F (ProcessorStateTest, FirstOfDuplicateChildrenCounts)
{
    restore (
        *processor,
        blobOf (makeState (
            { { "p1On", 1.0 }, { "gate", -10.0 }, { "gate", -20.0 }, { "pedalChain", 2.0 }, { "pedalChain", 3.0 } })));

    EXPECT_EQ (plainValue (*processor, "gate"), -10.0f);
    EXPECT_EQ (plainValue (*processor, "pedalChain"), 2.0f);

    // The later duplicate must also be gone from the next save, or it would travel on with the
    // state.
    int gateChildren = 0;
    for (const auto& child : savedTree (*processor))
        gateChildren += child["id"].toString() == "gate" ? 1 : 0;
    EXPECT_EQ (gateChildren, 1);
}
} // namespace
