/*
 * Checks the built-in presets in two stages: first the table as buildFactoryPresets fills it, then
 * a processor after installPreset has applied an entry. The table tests cover the layout of each
 * tree, the exact bits of the values and the settings in which some presets differ. The
 * application tests first move parameters away from their defaults, so that a reset, a migration
 * or a refusal can be seen. Values in the table stay raw and may lie off a parameter's step; they
 * snap only when applied.
 */
#include "editor/presets/FactoryPresets.h"
#include "processor/ProcessorState.h"
#include "processor/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
// The trees are compared with this list index by index, so its order counts. It is sorted by
// character code, capitals before small letters, which puts "ampProfile" ahead of "ampbypass".
const juce::StringArray legacyListOrder { "ampProfile",  "ampbypass", "bypass",   "depth",      "eq_high",
                                          "eq_low",      "eq_mid",    "gate",     "gatebypass", "input",
                                          "irChoice",    "irenable",  "output",   "pedalMix",   "pedalProfile",
                                          "pedalbypass", "pre",       "presence", "stereo",     "tame",
                                          "tight",       "tone" };

// The groups in the order the table is built.
const juce::StringArray buildOrder {
    "Corvel Sound", "Ashen Loom", "Tamsin Vehr", "Odrin - Quellmark", "Kettlebar Audio"
};

// Copies the bits without converting the value. Comparing bits is stricter than comparing floats:
// 0.0 and -0.0 are equal as floats but not here.
std::uint32_t bitsOf (float value)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

// A missing identifier gives NaN, which equals nothing, so an EXPECT_EQ on it fails; a fallback of
// 0 would let a missing switch pass for one that is off.
double valueIn (const juce::ValueTree& state, const juce::String& identifier)
{
    for (const auto& child : state)
        if (child.getProperty ("id").toString() == identifier)
            return static_cast<double> (child.getProperty ("value"));
    return std::nan ("");
}

// The reference points into the table, which must outlive its use. An unknown name throws, and
// GoogleTest reports that as a failure of the test.
const FactoryPreset& presetNamed (const FactoryPresetTable& table, const juce::String& name)
{
    for (const auto& [group, presets] : table)
        for (const auto& preset : presets)
            if (preset.name == name)
                return preset;
    throw std::runtime_error ("no preset " + name.toStdString());
}

// The table is built anew for each test, so no test sees another's changes.
class FactoryPresetsTest : public ::testing::Test
{
protected:
    void SetUp() override { buildFactoryPresets (table); }
    FactoryPresetTable table;
};

TEST_F (FactoryPresetsTest, FiveGroupsOfThirtyPresetsInTheLegacyLayout)
{
    const std::map<juce::String, size_t> expectedSizes { { "Corvel Sound", 6 },
                                                         { "Ashen Loom", 3 },
                                                         { "Tamsin Vehr", 6 },
                                                         { "Odrin - Quellmark", 10 },
                                                         { "Kettlebar Audio", 5 } };
    ASSERT_EQ (table.size(), 5u);

    for (const auto& [group, presets] : table)
    {
        // Comes before at(), which would throw on an unknown group. Together with the table size
        // of five it also proves that none of the expected groups is missing.
        ASSERT_EQ (expectedSizes.count (group), 1u) << group;
        EXPECT_EQ (presets.size(), expectedSizes.at (group)) << group;

        for (const auto& preset : presets)
        {
            const auto& state = preset.state;
            EXPECT_TRUE (state.hasType ("PARAMS"));
            EXPECT_EQ (state.getNumProperties(), 0) << preset.name << ": no name, no impulse-response path";

            // A copy, because one preset needs three more identifiers. Each insertion pushes
            // "pedalProfile" one place down, so the three end up in the order written, between
            // "pedalMix" and "pedalProfile", and that tree has 25 children instead of 22.
            auto expectedIds = legacyListOrder;
            if (preset.name == "BlackMetalChainsaw")
                for (const char* chaos : { "p4Dist", "p4High", "p4Low" })
                    expectedIds.insert (expectedIds.indexOf ("pedalProfile"), chaos);

            // Must stop the test on failure, since the loop below uses the same index for the tree
            // and for the list.
            ASSERT_EQ (state.getNumChildren(), expectedIds.size()) << preset.name;
            for (int index = 0; index < state.getNumChildren(); ++index)
            {
                const auto child = state.getChild (index);
                EXPECT_TRUE (child.hasType ("PARAM"));
                ASSERT_EQ (child.getNumProperties(), 2);
                EXPECT_EQ (child.getPropertyName (0).toString(), "id");
                EXPECT_EQ (child.getPropertyName (1).toString(), "value");
                EXPECT_EQ (child.getProperty ("id").toString(), expectedIds[index]) << preset.name;
                EXPECT_TRUE (child.getProperty ("value").isDouble());
            }
        }
    }
}

// A fingerprint of every name, identifier and value bit pattern, in table order, computed from
// the published preset tables by a separate script: one wrong digit anywhere changes it.
TEST_F (FactoryPresetsTest, ValuesAreTheTablesFloatsBitForBit)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Each byte is mixed in by XOR and then a multiplication, so the result depends on the order
    // of the bytes as well as on their values. The unsigned 64-bit product wraps around by
    // definition.
    const auto feed = [&hash] (const juce::String& text)
    {
        for (const char character : text.toStdString())
        {
            // Through unsigned char, because a plain char may be signed and a byte above 127 would
            // then change the upper bits of the hash as well.
            hash ^= static_cast<unsigned char> (character);
            hash *= 0x100000001b3ull;
        }
    };

    // The hash depends on the order, so the groups come from this list and not from the table's
    // own iteration.
    for (const auto& group : buildOrder)
    {
        for (const auto& preset : table.at (group))
        {
            feed (preset.name + "|");
            for (const auto& child : preset.state)
            {
                const double value = child.getProperty ("value");
                const auto asFloat = static_cast<float> (value);
                // Without this check the cast would round a double such as 0.656 silently, and the
                // hash could not tell it from 0.656f.
                ASSERT_EQ (static_cast<double> (asFloat), value) << "a float widened to a double";
                // Eight digits for each value: 0.0 is fed as 00000000 and -60 as c2700000. The
                // detour through a signed 64-bit integer keeps a value with its top bit set
                // positive.
                feed (child.getProperty ("id").toString() + "="
                      + juce::String::toHexString (static_cast<juce::int64> (bitsOf (asFloat))).paddedLeft ('0', 8)
                      + ";");
            }
        }
    }

    // A deliberate change to a name, an identifier or a value in the table needs a new number
    // here.
    EXPECT_EQ (hash, 0x0a67bf8df5a6b660ull);
    EXPECT_EQ (bitsOf (static_cast<float> (valueIn (presetNamed (table, "DowntunedStoner").state, "tone"))),
               bitsOf (0.00000004749745f));
    EXPECT_EQ (valueIn (presetNamed (table, "GRIND666").state, "pedalMix"), static_cast<double> (0.65599996f));
}

TEST_F (FactoryPresetsTest, BuildingAgainKeepsThirtyPresets)
{
    // SetUp has filled the table once already, so a build that appended instead of replacing would
    // give 60.
    buildFactoryPresets (table);
    size_t count = 0;
    for (const auto& [group, presets] : table)
        count += presets.size();
    EXPECT_EQ (count, 30u);
}

TEST_F (FactoryPresetsTest, DistinctivePresets)
{
    for (const auto& [group, presets] : table)
    {
        for (const auto& preset : presets)
        {
            // Two presets switch the cabinet responses off, and one of them is also the only one
            // with the gate bypassed and stereo on; the conditions overlap, so the two flags are
            // kept apart.
            const bool nocab = preset.name == "Indie Darling NOCAB" || preset.name == "Synth Annihilator";
            EXPECT_EQ (valueIn (preset.state, "irenable"), nocab ? 0.0 : 1.0) << preset.name;
            const bool synth = preset.name == "Synth Annihilator";
            EXPECT_EQ (valueIn (preset.state, "gatebypass"), synth ? 1.0 : 0.0) << preset.name;
            EXPECT_EQ (valueIn (preset.state, "stereo"), synth ? 1.0 : 0.0) << preset.name;
            // The presets of this group are left out because they need not share the gate value of
            // -60 that the others have.
            if (group != "Odrin - Quellmark")
            {
                EXPECT_EQ (valueIn (preset.state, "gate"), -60.0) << preset.name;
            }
            for (const char* zero : { "ampbypass", "bypass", "output", "pedalbypass" })
                EXPECT_EQ (valueIn (preset.state, zero), 0.0) << preset.name << " " << zero;
        }
    }
}

TEST (DefaultPresetState, TheDefaultValuesInAFreshTreeEachTime)
{
    const auto state = makeDefaultPresetState();
    ASSERT_EQ (state.getNumChildren(), 22);
    for (int index = 0; index < 22; ++index)
        EXPECT_EQ (state.getChild (index).getProperty ("id").toString(), legacyListOrder[index]);

    EXPECT_EQ (valueIn (state, "ampProfile"), 6.0);
    EXPECT_EQ (valueIn (state, "pedalMix"), 0.5);
    EXPECT_EQ (valueIn (state, "pedalProfile"), 2.0);
    EXPECT_EQ (bitsOf (static_cast<float> (valueIn (state, "eq_high"))), bitsOf (0.47999954f));
    EXPECT_EQ (bitsOf (static_cast<float> (valueIn (state, "tone"))), bitsOf (0.11200011f));

    // ValueTree's == asks whether two trees share the same data, not whether their contents match,
    // so two equal but separate trees compare as different. With a shared tree, one caller's
    // change would show up in the next caller's defaults.
    EXPECT_FALSE (state == makeDefaultPresetState()) << "a new tree, not a shared one";
}

// Applying a preset: the migrations turn the legacy pedal into the board, everything the preset
// does not name returns to its default, and the bindings and the user response stay.
TEST (FactoryPresetApplication, MigratesTheLegacyPedalAndResetsTheRest)
{
    auto processor = makeProcessorFromFactory();
    auto& parameters = processor->getParameterTree();

    // Each value differs from what is expected after the preset, so the checks below cannot pass
    // on a parameter that was left alone.
    for (const auto& [identifier, value] : std::vector<std::pair<const char*, float>> { { "uiPage", 0.0f },
                                                                                        { "transposeon", 1.0f },
                                                                                        { "fx1On", 1.0f },
                                                                                        { "fx3b1k", 5.0f },
                                                                                        { "p7On", 1.0f },
                                                                                        { "pedalChain", 7.0f },
                                                                                        { "fxEchoStereo", 1.0f } })
        setPlainValue (*processor, identifier, value);

    juce::ValueTree mappings { "MidiMappings" };
    mappings.appendChild (juce::ValueTree { "Binding", { { "parameter", "input" }, { "key", 8 } } }, nullptr);
    processor->midiBindings.loadFromState (mappings);
    // The entry is looked up by its identifier, so the test does not depend on the order of the
    // binding table.
    const int inputEntry = processor->midiBindings.indexOfParameterId ("input");

    FactoryPresetTable table;
    buildFactoryPresets (table);
    ASSERT_TRUE (ProcessorState::installPreset (presetNamed (table, "GRIND666").state, "GRIND666", parameters));

    // "pedalProfile" 4 is Chaos: alone in slot 1, with the preset's mix.
    EXPECT_EQ (plainValue (*processor, "p4On"), 1.0f);
    EXPECT_EQ (plainValue (*processor, "p1On"), 0.0f);
    EXPECT_NEAR (plainValue (*processor, "p4Mix"), 0.656f, 1e-6f);
    EXPECT_EQ (plainValue (*processor, "pedalChain"), 4.0f);
    EXPECT_EQ (plainValue (*processor, "ampProfile"), 6.0f);
    EXPECT_NEAR (plainValue (*processor, "eq_low"), 6.66f, 1e-5f);

    // The preset names neither this parameter nor the five below it. All six were moved before,
    // and they return to their defaults, the page to 1 and the others to 0.
    EXPECT_EQ (plainValue (*processor, "uiPage"), 1.0f);
    EXPECT_EQ (plainValue (*processor, "transposeon"), 0.0f);
    EXPECT_EQ (plainValue (*processor, "fx1On"), 0.0f);
    EXPECT_EQ (plainValue (*processor, "fx3b1k"), 0.0f);
    EXPECT_EQ (plainValue (*processor, "p7On"), 0.0f);
    EXPECT_EQ (plainValue (*processor, "fxEchoStereo"), 0.0f) << "a state without effect switches plays them in mono";

    // installPreset is given the parameter tree only; the binding loaded before must come through
    // with its key.
    EXPECT_EQ (processor->midiBindings.getBindingKey (inputEntry), 8);
    EXPECT_EQ (parameters.state.getProperty ("grimhaldeCurrentPresetName").toString(), "GRIND666");
}

TEST (FactoryPresetApplication, ValuesOffAStepSnapWhenApplied)
{
    auto processor = makeProcessorFromFactory();
    FactoryPresetTable table;
    buildFactoryPresets (table);
    // Both start away from the expected results, so the 0 read for "tone" must have been written
    // by the preset.
    setPlainValue (*processor, "input", 3.0f);
    setPlainValue (*processor, "tone", 0.5f);

    ASSERT_TRUE (ProcessorState::installPreset (
        presetNamed (table, "DowntunedStoner").state, "DowntunedStoner", processor->getParameterTree()));
    // The table holds about 0.00000005 here, which snaps to exactly 0 when applied; hence the
    // comparison without a tolerance.
    EXPECT_EQ (plainValue (*processor, "tone"), 0.0f);
    EXPECT_NEAR (plainValue (*processor, "input"), 7.38f, 1e-5f);

    // Applied over the preset before it, so "input" has to come down from 7.38.
    ASSERT_TRUE (ProcessorState::installPreset (
        presetNamed (table, "DesertDoom").state, "DesertDoom", processor->getParameterTree()));
    EXPECT_EQ (plainValue (*processor, "input"), 0.0f);
    // Needs a check of its own because -0.0 equals 0.0 in the line above; a negative zero could
    // still be printed with a minus sign.
    EXPECT_EQ (std::signbit (plainValue (*processor, "input")), false);
}

TEST (FactoryPresetApplication, AnInvalidTreeChangesNothing)
{
    auto processor = makeProcessorFromFactory();
    setPlainValue (*processor, "gate", -20.0f);
    // The empty braces make an invalid tree. It must be refused before anything is reset, or
    // "gate" would already have left -20.
    EXPECT_FALSE (ProcessorState::installPreset ({}, "Nothing", processor->getParameterTree()));
    EXPECT_EQ (plainValue (*processor, "gate"), -20.0f);
}
} // namespace
