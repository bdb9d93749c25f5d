/*
 * Holds the built-in presets as rows of a constant table and turns them into value trees. A row's
 * numbers are stored by column position; pairsOf gives them their identifiers and adds the fixed
 * zeros, and makePresetState builds a tree from the resulting list. buildFactoryPresets runs this
 * chain over the table and files the results by group. The default state takes the same last step
 * from its own list and is not part of the table. Nothing here touches the running parameters; the
 * trees take effect when a caller installs them.
 */
#include "editor/presets/FactoryPresets.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
// The values of one preset, in the columns of the table below.
struct FactoryPresetRow
{
    // Repeated on the rows of a group; it becomes the key in the preset table, so a different
    // spelling would open a new group.
    const char* group;
    const char* name;
    // Filled by position, and since the columns are all floats, two swapped numbers compile
    // without complaint. A number left out at the end of a row becomes 0. In "MIDDELETE" the
    // second line, 0, -1.73, 2, 0.352, 1, lands in input, pre, pedalProfile, pedalMix and tone.
    struct
    {
        float ampProfile, irChoice, irenable, gate, gatebypass, stereo, input, pre, pedalProfile, pedalMix, tone;
        // A new column needs a number in the rows and an entry in pairsOf, otherwise it stays out
        // of the tree.
        float eqLow, eqMid, eqHigh, presence, depth, tight, tame;
    } values;
};

// Group by group in the order the table is built; each value is the float nearest to the decimal.
// "ampbypass", "bypass", "output" and "pedalbypass" are 0 in every preset.
constexpr std::array<FactoryPresetRow, 30> factoryRows { {
    // group, name, then one line each of
    //   "ampProfile", "irChoice", "irenable", "gate", "gatebypass", "stereo";
    //   "input", "pre", "pedalProfile", "pedalMix", "tone";
    //   "eq_low", "eq_mid", "eq_high", "presence", "depth", "tight", "tame".
    // clang-format off
    { "Corvel Sound", "GRIND666",
      { 6.0f, 3.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 4.0f, 0.65599996f, 0.65600014f,
        6.66f, 6.66f, 6.66f, 0.65999985f, 0.6648f, 0.0f, 0.0f } },
    { "Corvel Sound", "MIDDELETE",
      { 9.0f, 3.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, -1.7300014f, 2.0f, 0.352f, 1.0f,
        6.789999f, -12.0f, 1.71f, 0.25f, 0.184f, 0.0f, 0.644f } },
    { "Corvel Sound", "SCRATCHYCHAMP",
      { 5.0f, 2.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, 4.99f, 1.0f, 0.292f, -0.047999978f,
        5.879999f, 0.84000015f, 4.199999f, 0.8399997f, 0.2888f, 0.0f, 0.212f } },
    { "Corvel Sound", "SLAMAPPLE",
      { 8.0f, 3.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, -2.1100006f, 2.0f, 0.2305f, 0.7550001f,
        3.2599993f, -3.62f, 0.5099993f, 1.0899997f, 0.24f, 0.02f, 0.28399998f } },
    { "Corvel Sound", "BARKYBOI",
      { 5.0f, 1.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, 0.5799999f, 3.0f, 0.1953f, 0.5790001f,
        5.75f, 3.7799997f, 0.5099993f, 1.9199996f, 0.168f, 0.0f, 0.0f } },
    { "Corvel Sound", "FUZZMUFFIN",
      { 6.0f, 2.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, 8.41f, 4.0f, 0.074499995f, -1.0f,
        5.5699997f, -3.42f, 2.3099995f, 2.6399994f, 0.152f, 0.0f, 0.69519997f } },
    { "Ashen Loom", "AL Chug",
      { 5.0f, 3.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 1.0f, 0.528f, 0.0f,
        2.2999992f, -2.7799997f, 2.2999992f, 1.3399997f, 0.5f, 0.26f, 0.464f } },
    { "Ashen Loom", "AL Chainsaw",
      { 2.0f, 1.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 4.0f, 0.624f, 0.06400001f,
        5.66f, -2.5f, 3.8399992f, 2.6399994f, 0.5f, 0.288f, 0.24f } },
    { "Ashen Loom", "AL Chainsaw2",
      { 2.0f, 2.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, 9.029999f, 4.0f, 1.0f, 0.0f,
        4.0200005f, -2.5900002f, -2.79f, 1.7799997f, 0.21599999f, 0.268f, 0.644f } },
    { "Tamsin Vehr", "DesertDoom",
      { 6.0f, 3.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        -0.0000005364418f, -0.0000005364418f, 2.0f, 0.46159998f, -0.699f,
        6.95f, -2.5200005f, 0.9299997f, -3.8700001f, 0.0f, 0.0f, 0.7952f } },
    { "Tamsin Vehr", "DowntunedStoner",
      { 3.0f, 1.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        7.379999f, 0.0f, 2.0f, 0.5064f, 0.00000004749745f,
        -0.28000027f, 3.9199996f, -3.15f, -3.91f, 0.3935f, 0.0f, 0.3328f } },
    { "Tamsin Vehr", "GrindingSludge",
      { 5.0f, 3.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        -0.0000005364418f, 0.0f, 4.0f, 0.84999996f, -1.0f,
        5.2299995f, -0.07000027f, 1.7899997f, -0.05000013f, 0.198f, 0.0f, 0.4008f } },
    { "Tamsin Vehr", "Lo-fiClean",
      { 1.0f, 1.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 1.0f, 1.0f, 0.0f,
        6.0599995f, 1.46f, -12.0f, -4.69f, 0.8976f, 1.0f, 0.0f } },
    { "Tamsin Vehr", "StandardStoner",
      { 4.0f, 3.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        -0.0000005364418f, -0.0000005364418f, 2.0f, 0.7776f, 0.27400005f,
        9.469999f, 5.3999996f, 3.3599997f, -0.070000134f, 0.43359998f, 0.30719998f, 1.0f } },
    { "Tamsin Vehr", "Thunderkiss",
      { 5.0f, 3.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 2.0f, 0.72639996f, 0.27400005f,
        7.6799994f, -2.4900002f, 1.9799995f, -2.97f, 0.3944f, 0.0f, 0.9632f } },
    { "Odrin - Quellmark", "All Time Low",
      { 7.0f, 2.0f, 1.0f, -47.940002f, 0.0f, 0.0f,
        -0.0000005364418f, 3.4899993f, 2.0f, 0.70949996f, 0.5870001f,
        3.8699996f, -1.4400003f, 4.0199995f, 1.3799999f, 0.3805f, 0.5198f, 0.5822f } },
    { "Odrin - Quellmark", "Berlin Riffs",
      { 6.0f, 3.0f, 1.0f, -44.710003f, 0.0f, 0.0f,
        3.8099995f, -1.4900005f, 3.0f, 0.1502f, -0.046999954f,
        0.7399997f, -6.9300003f, 3.5799997f, -0.36000013f, 0.23789999f, 0.1287f, 0.41259998f } },
    { "Odrin - Quellmark", "quellmark Rhythm",
      { 7.0f, 2.0f, 1.0f, -45.77f, 0.0f, 0.0f,
        -0.0000005364418f, -1.6700006f, 2.0f, 1.0f, 0.5870001f,
        3.0799997f, -1.1000003f, 2.3399997f, 1.0799998f, 0.8908f, 0.126f, 0.40469998f } },
    { "Odrin - Quellmark", "Buzzcut Season",
      { 7.0f, 1.0f, 1.0f, -32.0f, 0.0f, 0.0f,
        -0.0000005364418f, -4.3800006f, 3.0f, 0.4991f, -0.654f,
        4.14f, -0.69000024f, 4.2599998f, 1.9299998f, 0.4335f, 0.30679998f, 0.199f } },
    { "Odrin - Quellmark", "Indie Darling NOCAB",
      { 2.0f, 2.0f, 0.0f, -70.44f, 0.0f, 0.0f,
        -0.0000005364418f, -1.6700006f, 2.0f, 1.0f, 0.5870001f,
        9.45f, 4.1199994f, -4.86f, -5.12f, 0.1419f, 0.0f, 0.19579999f } },
    { "Odrin - Quellmark", "Indie Darling",
      { 2.0f, 2.0f, 1.0f, -70.44f, 0.0f, 0.0f,
        -0.0000005364418f, -2.5700004f, 2.0f, 1.0f, 0.5870001f,
        4.1099997f, 5.1199994f, 0.27999973f, 3.2199998f, 0.6655f, 0.0707f, 0.19579999f } },
    { "Odrin - Quellmark", "Note Definition For Days",
      { 5.0f, 2.0f, 1.0f, -55.22f, 0.0f, 0.0f,
        -0.0000005364418f, 2.4299994f, 2.0f, 1.0f, 0.18300006f,
        3.9299996f, 1.1399997f, 4.5899997f, 0.95999986f, 0.3373f, 0.074f, 0.33339998f } },
    { "Odrin - Quellmark", "Open String Riffs",
      { 6.0f, 1.0f, 1.0f, -39.95f, 0.0f, 0.0f,
        -6.3800006f, 5.8099995f, 2.0f, 0.9088f, 0.38900006f,
        1.1599997f, -1.1000003f, 2.0299997f, 0.36999986f, 0.5656f, 0.3154f, 0.5808f } },
    { "Odrin - Quellmark", "Synth Annihilator",
      { 6.0f, 3.0f, 0.0f, -60.0f, 1.0f, 1.0f,
        0.019999463f, -4.2100005f, 1.0f, 0.3328f, 0.04400005f,
        7.5999994f, -4.9300003f, -10.82f, -4.53f, 0.0f, 0.0f, 0.7862f } },
    { "Odrin - Quellmark", "That Splitcoil Feeling",
      { 5.0f, 1.0f, 1.0f, -48.9f, 0.0f, 0.0f,
        -10.02f, 4.569999f, 1.0f, 1.0f, 0.84200007f,
        -2.3500001f, 0.76999974f, 2.6999996f, 0.7499998f, 0.89629996f, 0.36859998f, 0.33339998f } },
    { "Kettlebar Audio", "BattleHymn",
      { 8.0f, 1.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 2.0f, 1.0f, 0.0f,
        -0.4800005f, 0.96000004f, -0.19999981f, 0.52999973f, 0.296f, 0.336f, 0.392f } },
    { "Kettlebar Audio", "BlackMetalChainsaw",
      { 5.0f, 3.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 4.0f, 0.66f, 0.0f,
        0.0f, -0.4800005f, 0.96000004f, -1.1500001f, 0.304f, 0.296f, 0.396f } },
    { "Kettlebar Audio", "NorthernBlade",
      { 8.0f, 2.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 1.0f, 0.5f, 0.0f,
        0.0f, -2.1100006f, -0.57000065f, 0.0f, 0.59999996f, 0.19999999f, 0.40399998f } },
    { "Kettlebar Audio", "RitualChugs",
      { 7.0f, 3.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 2.0f, 1.0f, 0.0f,
        -0.10000038f, -2.88f, 2.4899998f, 0.96000004f, 0.204f, 0.396f, 0.27199998f } },
    { "Kettlebar Audio", "ThorsHammer",
      { 9.0f, 3.0f, 1.0f, -60.0f, 0.0f, 0.0f,
        0.0f, -4.0f, 2.0f, 1.0f, 0.50400007f,
        -1.54f, -1.4400005f, 1.54f, 1.0099998f, 0.304f, 0.29999998f, 0.5f } },
    // clang-format on
} };

// The Chaos settings one preset adds; they stand between "pedalMix" and "pedalProfile".
constexpr std::array<PresetValuePair, 3> chainsawChaosPairs {
    { { "p4Dist", 0.66f }, { "p4High", 0.75f }, { "p4Low", 0.75f } }
};
// The whole name is compared, case included, so renaming the preset's row without this constant
// would drop the three extra settings.
constexpr const char* chainsawPresetName = "BlackMetalChainsaw";

// Gives the numbers of a row their identifiers. The list has 22 pairs, 18 from the row and 4 fixed
// zeros, or 25 for the preset with the extra settings. The pairs point to string literals, which
// live as long as the program, so the list does not depend on the row afterwards.
std::vector<PresetValuePair> pairsOf (const FactoryPresetRow& row)
{
    const auto& v = row.values;
    // The identifiers stand in ASCII order, capitals before small letters, so "ampProfile" comes
    // before "ampbypass". makePresetState keeps this order for the children of the tree. It
    // differs from the column order of the table, so match entries by name when editing.
    std::vector<PresetValuePair> pairs {
        { "ampProfile", v.ampProfile },
        { "ampbypass", 0.0f },
        { "bypass", 0.0f },
        { "depth", v.depth },
        { "eq_high", v.eqHigh },
        { "eq_low", v.eqLow },
        { "eq_mid", v.eqMid },
        { "gate", v.gate },
        { "gatebypass", v.gatebypass },
        { "input", v.input },
        { "irChoice", v.irChoice },
        { "irenable", v.irenable },
        { "output", 0.0f },
        { "pedalMix", v.pedalMix },
        { "pedalProfile", v.pedalProfile },
        { "pedalbypass", 0.0f },
        { "pre", v.pre },
        { "presence", v.presence },
        { "stereo", v.stereo },
        { "tame", v.tame },
        { "tight", v.tight },
        { "tone", v.tone },
    };

    // juce::String compares the characters; comparing the two char pointers directly would compare
    // addresses.
    if (juce::String (row.name) == chainsawPresetName)
    {
        // The list above always holds "pedalMix", so mix + 1 is a valid place to insert. If that
        // entry were removed, mix would be the end and mix + 1 would lie outside the vector.
        const auto mix =
            std::find_if (pairs.begin(),
                          pairs.end(),
                          [] (const PresetValuePair& pair) { return juce::String (pair.identifier) == "pedalMix"; });
        // insert puts the new pairs in front of the given position, here "pedalProfile", and keeps
        // their order. It may move the vector's storage, so mix must not be used afterwards.
        pairs.insert (mix + 1, chainsawChaosPairs.begin(), chainsawChaosPairs.end());
    }

    return pairs;
}
} // namespace

// Takes the tree as an rvalue, so a caller passes a fresh tree or gives one up with std::move.
FactoryPreset::FactoryPreset (juce::String presetName, juce::ValueTree&& presetState)
    : name (std::move (presetName)),
      state (std::move (presetState))
{
}

// An empty list gives a "PARAMS" tree without children, and a repeated identifier gives two
// children with the same id, as nothing merges them.
juce::ValueTree makePresetState (const std::vector<PresetValuePair>& pairs)
{
    // Made once, on the first call, and then reused, because building an Identifier from text
    // looks it up in a shared string pool.
    static const juce::Identifier stateType { "PARAMS" };
    static const juce::Identifier paramType { "PARAM" };
    static const juce::Identifier idProperty { "id" };
    static const juce::Identifier valueProperty { "value" };

    juce::ValueTree state { stateType };

    for (const auto& pair : pairs)
    {
        // A new tree per pair is needed because a ValueTree is a handle to shared data; reusing
        // one would change the child already added.
        juce::ValueTree child { paramType };
        child.setProperty (idProperty, juce::String (pair.identifier), nullptr);
        // Going from float to double is exact, so 0.66f is held as the float's own value, not as
        // the decimal 0.66.
        child.setProperty (valueProperty, static_cast<double> (pair.value), nullptr);
        state.appendChild (child, nullptr);
    }

    return state;
}

// Lists the same 22 identifiers in the same order as pairsOf does for an ordinary row, so both
// kinds of tree have the same shape; a parameter added in one place belongs in the other too.
juce::ValueTree makeDefaultPresetState()
{
    return makePresetState ({
        { "ampProfile", 6.0f },
        { "ampbypass", 0.0f },
        { "bypass", 0.0f },
        { "depth", 0.496f },
        { "eq_high", 0.47999954f },
        { "eq_low", 1.0599995f },
        { "eq_mid", -1.0600004f },
        { "gate", -60.0f },
        { "gatebypass", 0.0f },
        { "input", 0.0f },
        { "irChoice", 3.0f },
        { "irenable", 1.0f },
        { "output", 0.0f },
        { "pedalMix", 0.5f },
        { "pedalProfile", 2.0f },
        { "pedalbypass", 0.0f },
        { "pre", 0.0f },
        { "presence", 0.5799999f },
        { "stereo", 0.0f },
        { "tame", 0.252f },
        { "tight", 0.19999999f },
        { "tone", 0.11200011f },
    });
}

// Rebuilds the whole table, so a second call does not double the presets. Pointers and references
// into the old contents are invalid afterwards, while a tree copied out of it lives on by
// reference counting.
void buildFactoryPresets (FactoryPresetTable& table)
{
    table.clear();

    // Indexing the table creates a group at its first row, and later rows append to it, so presets
    // keep their row order inside a group. The groups themselves are sorted by name because the
    // table is a std::map, whatever the order of the rows.
    for (const auto& row : factoryRows)
        table[row.group].emplace_back (row.name, makePresetState (pairsOf (row)));
}
