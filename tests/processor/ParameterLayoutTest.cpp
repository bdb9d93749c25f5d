/*
 * Pins down the parameter list that the plug-in presents to a host: order, identifiers, names,
 * types, ranges, steps, defaults and some displayed texts. Each test gets a new processor from
 * createPluginFilter and reaches parameters by index, so the row number in expectedLayout is also
 * the parameter's index. Inserting, removing or moving a row therefore shifts the fixed indices
 * that the later tests use.
 */
#include "processor/GRIMHALDEAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Tells apart parameter classes whose ranges can look alike, such as an integer from 0 to 3 and a
// choice of four entries.
enum class Kind
{
    Float,
    Int,
    Bool,
    Choice
};

// One row of the table, with the range and the default in plain units rather than the normalised 0
// to 1 that a host works with.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    Kind kind;
    float minimum;
    float maximum;
    // Zero means a continuous range without snapping, as the pedal knobs have; switches and
    // whole-number parameters use 1.
    float step;
    float defaultValue;
};

// Short names keep each table row on one line. Choice has none because a single row uses it.
constexpr Kind F = Kind::Float;
constexpr Kind I = Kind::Int;
constexpr Kind B = Kind::Bool;

// Creation order, identifiers, names, ranges and defaults as the host and saved states see them.
const std::vector<ExpectedParameter> expectedLayout {
    { "input", "Input", F, -24, 24, 0.01f, 0 },
    { "pre", "Pre", F, -24, 12, 0.01f, 0 },
    { "gatebypass", "Gate Bypass", B, 0, 1, 1, 0 },
    { "gate", "Gate", F, -100, 0, 0.01f, -60 },
    { "tone", "Tone", F, -1, 1, 0.001f, 0 },
    { "stereo", "Stereo", B, 0, 1, 1, 0 },
    { "pedalbypass", "Pedal Bypass", B, 0, 1, 1, 0 },
    { "ampbypass", "Amp Bypass", B, 0, 1, 1, 0 },
    { "eq_low", "Low", F, -12, 12, 0.01f, 0 },
    { "eq_mid", "Mid", F, -12, 12, 0.01f, 0 },
    { "eq_high", "High", F, -12, 12, 0.01f, 0 },
    { "tight", "Tight", F, 0, 1, 0.0001f, 0 },
    { "tame", "Tame", F, 0, 1, 0.0001f, 0 },
    { "presence", "Presence", F, -12, 12, 0.01f, 0 },
    { "depth", "Depth", F, 0, 1, 0.0001f, 0.5f },
    { "pedalMix", "Pedal Mix", F, 0, 1, 0.0001f, 0.5f },
    { "output", "Output", F, -24, 24, 0.01f, 0 },
    { "ampProfile", "Amp Profile", I, 1, 9, 1, 5 },
    { "pedalProfile", "Pedal Profile", I, 1, 4, 1, 1 },
    { "irChoice", "IR Choice", I, 1, 4, 1, 1 },
    { "irenable", "IR Enable", B, 0, 1, 1, 1 },
    { "bypass", "Bypass", B, 0, 1, 1, 0 },
    { "fxbypass", "FX Bypass", B, 0, 1, 1, 0 },
    { "uiPage", "Page", I, 0, 2, 1, 1 },
    { "pedalOrder", "Pedal Order", I, 0, 23, 1, 0 },
    { "p1On", "Scream On", B, 0, 1, 1, 0 },
    { "p1Drive", "Scream Drive", F, 0, 1, 0, 0.5f },
    { "p1Tone", "Scream Tone", F, 0, 1, 0, 0.5f },
    { "p1Level", "Scream Level", F, 0, 1, 0, 0.75f },
    { "p1Mix", "Scream Mix", F, 0, 1, 0, 0.66f },
    { "p1Mode", "Scream Focus", B, 0, 1, 1, 0 },
    { "p2On", "Snarl On", B, 0, 1, 1, 0 },
    { "p2Dist", "Snarl Dist", F, 0, 1, 0, 0.5f },
    { "p2Tone", "Snarl Tone", F, 0, 1, 0, 0.5f },
    { "p2Level", "Snarl Level", F, 0, 1, 0, 0.75f },
    { "p2Mix", "Snarl Mix", F, 0, 1, 0, 0.66f },
    { "p2Mode", "Snarl Orange", B, 0, 1, 1, 0 },
    { "p3On", "Hyper On", B, 0, 1, 1, 0 },
    { "p3Fuzz", "Hyper Fuzz", F, 0, 1, 0, 0.5f },
    { "p3Tone", "Hyper Tone", F, 0, 1, 0, 0.5f },
    { "p3Burn", "Hyper Burn", F, 0, 1, 0, 0 },
    { "p3Mix", "Hyper Mix", F, 0, 1, 0, 0.66f },
    { "p3Mode", "Hyper Square", B, 0, 1, 1, 0 },
    { "p4On", "Chaos On", B, 0, 1, 1, 0 },
    { "p4Dist", "Chaos Nuke", F, 0, 1, 0, 0.5f },
    { "p4Low", "Chaos Low", F, 0, 1, 0, 0.5f },
    { "p4High", "Chaos High", F, 0, 1, 0, 0.5f },
    { "p4Level", "Chaos Level", F, 0, 1, 0, 0.75f },
    { "p4Mix", "Chaos Mix", F, 0, 1, 0, 0.66f },
    { "p4Mode", "Chaos Crush", B, 0, 1, 1, 0 },
    { "fx1On", "Echo On", B, 0, 1, 1, 0 },
    { "fx1Time", "Echo Time", F, 0, 1, 0, 0.35f },
    { "fx1Feedback", "Echo Feedback", F, 0, 1, 0, 0.35f },
    { "fx1Tone", "Echo Tone", F, 0, 1, 0, 0.5f },
    { "fx1Mix", "Echo Mix", F, 0, 1, 0, 0.3f },
    { "fx2On", "Chamber On", B, 0, 1, 1, 0 },
    { "fx2Decay", "Chamber Decay", F, 0, 1, 0, 0.5f },
    { "fx2Tone", "Chamber Tone", F, 0, 1, 0, 0.5f },
    { "fx2Blend", "Chamber Blend", F, 0, 1, 0, 0.5f },
    { "fx2Type", "Chamber Type", Kind::Choice, 0, 3, 1, 1 },
    { "fx3On", "Contour On", B, 0, 1, 1, 0 },
    { "fx3b31", "EQ 31 Hz", F, -12, 12, 0.1f, 0 },
    { "fx3b62", "EQ 62 Hz", F, -12, 12, 0.1f, 0 },
    { "fx3b125", "EQ 125 Hz", F, -12, 12, 0.1f, 0 },
    { "fx3b250", "EQ 250 Hz", F, -12, 12, 0.1f, 0 },
    { "fx3b500", "EQ 500 Hz", F, -12, 12, 0.1f, 0 },
    { "fx3b1k", "EQ 1 kHz", F, -12, 12, 0.1f, 0 },
    { "fx3b2k", "EQ 2 kHz", F, -12, 12, 0.1f, 0 },
    { "fx3b4k", "EQ 4 kHz", F, -12, 12, 0.1f, 0 },
    { "fx3b8k", "EQ 8 kHz", F, -12, 12, 0.1f, 0 },
    { "fx3b16k", "EQ 16 kHz", F, -12, 12, 0.1f, 0 },
    { "transpose", "Transpose", I, -12, 12, 1, 0 },
    { "transposeon", "Transpose On", B, 0, 1, 1, 0 },
    { "pedalSlots", "Pedal Slots", I, 0, 624, 1, 1 },
    { "pedalBoard", "Pedal Board", I, 0, 2400, 1, 1 },
    { "p5On", "Merciless On", B, 0, 1, 1, 0 },
    { "p5Drive", "Merciless Drive", F, 0, 1, 0, 0.5f },
    { "p5Tone", "Merciless Tone", F, 0, 1, 0, 0.5f },
    { "p5Level", "Merciless Level", F, 0, 1, 0, 0.75f },
    { "p6On", "OD-X On", B, 0, 1, 1, 0 },
    { "p6Drive", "OD-X Drive", F, 0, 1, 0, 0.5f },
    { "p6Tone", "OD-X Tone", F, 0, 1, 0, 0.5f },
    { "p6Level", "OD-X Level", F, 0, 1, 0, 0.75f },
    { "p6Bass", "OD-X 100Hz", F, 0, 1, 0, 0.5f },
    { "p6Push", "OD-X Push", B, 0, 1, 1, 0 },
    { "pedalChain", "Pedal Chain", I, 0, 65535, 1, 1 },
    { "p7On", "Swole On", B, 0, 1, 1, 0 },
    { "p7Loudness", "Swole Loudness", F, 0, 1, 0, 0.75f },
    { "p7Filter", "Swole Filter", F, 0, 1, 0, 0.5f },
    { "p7Sustain", "Swole Sustain", F, 0, 1, 0, 0.5f },
    { "p7Mix", "Swole Mix", F, 0, 1, 0, 0.66f },
    { "p7Crunch", "Swole Crunch", B, 0, 1, 1, 0 },
    { "p7Scoop", "Swole Scoop", B, 0, 1, 1, 1 },
    { "fxStereo", "Stereo FX", B, 0, 1, 1, 1 },
    { "fxEchoStereo", "Echo Stereo", B, 0, 1, 1, 1 },
    { "fxChamberStereo", "Chamber Stereo", B, 0, 1, 1, 1 },
    { "fx1Sync", "Echo Sync", B, 0, 1, 1, 0 },
    { "fx1PingPong", "Echo Ping Pong", B, 0, 1, 1, 1 },
    { "fx2Shimmer", "Chamber Shimmer", B, 0, 1, 1, 0 },
};

class ParameterLayoutTest : public ::testing::Test
{
protected:
    std::unique_ptr<juce::AudioProcessor> processor { createPluginFilter() };

    // Throws instead of using an ASSERT macro, because GoogleTest's fatal assertions can only
    // return from functions without a result.
    juce::RangedAudioParameter& parameterAt (int index)
    {
        // JUCE's array gives null for an index out of range and the cast passes null on, so a bad
        // index ends in the same exception as a parameter without a range.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (processor->getParameters()[index]);
        if (ranged == nullptr)
            throw std::runtime_error ("parameter is not ranged");
        return *ranged;
    }
};

TEST_F (ParameterLayoutTest, HasTheNinetyNineParametersInCreationOrder)
{
    // The table and the processor are both counted first and fatally, since the loop indexes the
    // two in step and the vector does no bounds check.
    ASSERT_EQ (expectedLayout.size(), 99u);
    ASSERT_EQ (processor->getParameters().size(), 99);

    for (int index = 0; index < 99; ++index)
    {
        const auto& expected = expectedLayout[static_cast<size_t> (index)];
        auto& parameter = parameterAt (index);
        // Adds the identifier to every failure in this pass, which would otherwise show just an
        // index and two values.
        SCOPED_TRACE (expected.id);

        EXPECT_EQ (parameter.getParameterID(), expected.id);
        // The argument is a maximum length, chosen well above the longest name so that nothing is
        // cut off.
        EXPECT_EQ (parameter.getName (100), expected.name);
        EXPECT_EQ (parameter.getVersionHint(), 1);
        EXPECT_TRUE (parameter.isAutomatable());

        const auto& range = parameter.getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, expected.minimum);
        EXPECT_FLOAT_EQ (range.end, expected.maximum);
        EXPECT_FLOAT_EQ (range.interval, expected.step);
        // getDefaultValue is normalised, so it is converted back before comparing: ampProfile runs
        // from 1 to 9 and its default 5 is held as (5 - 1) / 8 = 0.5. The tolerance absorbs the
        // rounding of that round trip.
        EXPECT_NEAR (range.convertFrom0to1 (parameter.getDefaultValue()), expected.defaultValue, 1e-4f);

        // The class is checked apart from the range, because two classes can share the same limits
        // and step and still differ in how they handle values and text.
        switch (expected.kind)
        {
            case Kind::Float:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (&parameter), nullptr);
                break;
            case Kind::Int:
                EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (&parameter), nullptr);
                break;
            case Kind::Bool:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (&parameter), nullptr);
                break;
            case Kind::Choice:
                EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (&parameter), nullptr);
                break;
        }
    }
}

TEST_F (ParameterLayoutTest, PreHasZeroDecibelsAtTheMiddleOfItsRange)
{
    auto& pre = parameterAt (1);
    // The range is skewed: on a straight line from -24 to 12, 0 dB would lie at 24 / 36 = 0.667
    // instead of 0.5. Both directions are checked, so the mapping and its inverse must agree.
    EXPECT_NEAR (pre.convertFrom0to1 (0.5f), 0.0f, 0.01f);
    EXPECT_NEAR (pre.convertTo0to1 (0.0f), 0.5f, 1e-5f);
}

TEST_F (ParameterLayoutTest, TransposeShowsSignedSemitones)
{
    auto& transpose = parameterAt (71);
    // Confirms that index 71 still is transpose, so a shifted layout stops the test here instead
    // of producing puzzling text mismatches.
    ASSERT_EQ (transpose.getParameterID(), "transpose");
    EXPECT_EQ (transpose.getLabel(), "st");

    // Positive values carry a plus sign and zero carries none. The unit is part of the text
    // itself, besides being returned by getLabel.
    const std::vector<std::pair<float, const char*>> cases {
        { 12.0f, "+12 st" }, { 3.0f, "+3 st" }, { 0.0f, "0 st" }, { -5.0f, "-5 st" }, { -12.0f, "-12 st" }
    };
    // getText takes a normalised value, so 3 semitones go in as (3 + 12) / 24 = 0.625. The 0 is a
    // length limit, meaning no limit.
    for (const auto& [semitones, text] : cases)
        EXPECT_EQ (transpose.getText (transpose.convertTo0to1 (semitones), 0), text);
}

TEST_F (ParameterLayoutTest, ValueTextsFollowTheInterval)
{
    // The number of decimals follows the step: input moves in steps of 0.01 and shows -3.50, while
    // the 31 Hz band moves in steps of 0.1 and shows 1.5. Index 59 is the chamber type, a choice,
    // so its default index 1 appears as the name of that entry.
    EXPECT_EQ (parameterAt (0).getText (parameterAt (0).convertTo0to1 (-3.5f), 0), "-3.50");
    EXPECT_EQ (parameterAt (59).getText (parameterAt (59).getDefaultValue(), 0), "Plate");
    EXPECT_EQ (parameterAt (61).getText (parameterAt (61).convertTo0to1 (1.5f), 0), "1.5");
}
} // namespace
