/*
 * Drives the real controls of an editor and reads the processor's parameters, and the other way
 * round. Each test gets its own processor, editor and listener from the fixture. The knob tests
 * walk one table that pairs a parameter with a way to find its knob, while the switch tests click
 * and then let the message loop run. The listener's counts show what the host was told, including
 * that no gesture was begun.
 */
#include "editor/support/EditorRig.h"
#include "editor/support/EditorTestAccess.h"
#include "editor/support/HostRecorder.h"

#include <gtest/gtest.h>

#include <functional>

// Every knob and switch of the top strip and the amplifier page writes its own parameter
// (switches without a change gesture) and shows a value set from outside. The gestures of a
// real knob drag are tested in a window (tests/gui).

namespace
{
class EditorControls : public ::testing::Test
{
protected:
    // The listener is registered after the editor is built, so the counts leave out changes made
    // while it opened.
    void SetUp() override { rig.processor->addListener (&host); }
    // Members are destroyed in reverse order, host before rig, so the processor must let go of the
    // listener here or it would keep a pointer to a dead object while the rig closes.
    void TearDown() override { rig.processor->removeListener (&host); }

    // Translates an identifier into the index under which HostRecorder counts. The identifier must
    // exist, because an unknown one gives a null parameter.
    int indexOf (const juce::String& identifier)
    {
        return rig.processor->getParameterTree().getParameter (identifier)->getParameterIndex();
    }

    EditorRig rig;
    HostRecorder host;
};

using KnobOf = std::function<juce::Slider*(GRIMHALDEAudioProcessorEditor&)>;

struct KnobCase
{
    const char* parameterId;
    // A function rather than a pointer, because the table is built before any editor exists and
    // each test has a new one.
    KnobOf knob;
    double turnedTo;  // a value set by turning the knob
    double automated; // a value set from outside
};

KnobOf topKnob (std::unique_ptr<LearnableKnob> TopStripControls::*member)
{
    return [member] (GRIMHALDEAudioProcessorEditor& editor)
    { return (EditorTestAccess::topStrip (editor).*member).get(); };
}

KnobOf ampKnob (size_t index)
{
    return [index] (GRIMHALDEAudioProcessorEditor& editor)
    { return EditorTestAccess::ampPage (editor).ampKnobs[index].get(); };
}

// turnedTo must differ from the knob's value at start: a slider ignores being set to the value it
// has, and no change would be counted. Both values must also fit the parameter's range and steps,
// since they are read back to within 0.001.
const KnobCase knobCases[] = {
    { "input", topKnob (&TopStripControls::inputKnob), 6.5, -12.0 },
    { "gate", topKnob (&TopStripControls::gateKnob), -40.0, -80.0 },
    { "transpose", topKnob (&TopStripControls::transposeKnob), 5.0, -7.0 },
    { "output", topKnob (&TopStripControls::outputKnob), -3.0, 9.0 },
    { "pre", ampKnob (0), 4.0, -10.0 },
    { "ampProfile", ampKnob (1), 3.0, 8.0 },
    { "eq_low", ampKnob (2), 2.0, -5.0 },
    { "eq_mid", ampKnob (3), -3.0, 4.0 },
    { "eq_high", ampKnob (4), 1.5, -1.5 },
    { "tight", ampKnob (5), 0.25, 0.75 },
    { "tame", ampKnob (6), 0.6, 0.1 },
    { "presence", ampKnob (7), 0.3, 0.9 },
    { "depth", ampKnob (8), 0.8, 0.2 },
};

TEST_F (EditorControls, EachKnobWritesItsParameter)
{
    for (const auto& c : knobCases)
    {
        SCOPED_TRACE (c.parameterId);
        auto* knob = c.knob (*rig.editor);
        ASSERT_NE (knob, nullptr);
        // The synchronous notification calls the slider's listeners before setValue returns, so
        // the parameter can be read on the next line without running the message loop.
        knob->setValue (c.turnedTo, juce::sendNotificationSync);
        EXPECT_NEAR (rig.get (c.parameterId), c.turnedTo, 1e-3);
        EXPECT_GE (host.changes[indexOf (c.parameterId)], 1);
    }
}

TEST_F (EditorControls, EachKnobFollowsAValueSetFromOutside)
{
    for (const auto& c : knobCases)
    {
        SCOPED_TRACE (c.parameterId);
        rig.set (c.parameterId, static_cast<float> (c.automated));
        // No message loop runs between setting and reading, so the knob has to follow within the
        // call that sets the parameter.
        EXPECT_NEAR (c.knob (*rig.editor)->getValue(), c.automated, 1e-3);
    }
}

TEST_F (EditorControls, KnobsUseTheirLooks)
{
    auto& editor = *rig.editor;
    auto& looks = EditorTestAccess::looks (editor);
    auto& top = EditorTestAccess::topStrip (editor);
    auto& amp = EditorTestAccess::ampPage (editor);

    // Addresses are compared, so a knob must use the very object held by the editor's looks, not
    // an equal one.
    for (auto* knob : { top.inputKnob.get(), top.gateKnob.get(), top.transposeKnob.get(), top.outputKnob.get() })
        EXPECT_EQ (&knob->getLookAndFeel(), &looks.look (1));
    EXPECT_EQ (&amp.ampKnobs[0]->getLookAndFeel(), &looks.look (3)); // its group says knob01_129
    EXPECT_EQ (&amp.ampKnobs[1]->getLookAndFeel(), &looks.look (5));
    for (size_t i = 2; i < amp.ampKnobs.size(); ++i)
        EXPECT_EQ (&amp.ampKnobs[i]->getLookAndFeel(), &looks.look (3));

    EXPECT_EQ (amp.ampKnobs[1]->getInterval(), 1.0);
    EXPECT_EQ (amp.ampKnobs[1]->getValue(), rig.get ("ampProfile"));
    EXPECT_EQ (top.inputKnob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (top.inputKnob->getTextBoxPosition(), juce::Slider::NoTextBox);
}

TEST_F (EditorControls, ADoubleClickReturnsTranspositionToZero)
{
    auto& knob = *EditorTestAccess::topStrip (*rig.editor).transposeKnob;
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_EQ (knob.getDoubleClickReturnValue(), 0.0);
}

TEST_F (EditorControls, TheGateSwitchWritesGateBypassWithoutAGesture)
{
    auto& gateSwitch = EditorTestAccess::topStrip (*rig.editor).gateBypassSwitch;
    const int index = indexOf ("gatebypass");
    ASSERT_FALSE (gateSwitch.getToggleState());

    // triggerClick only posts the click, so the switch changes once the message loop runs. Reading
    // the state straight away would still find it off.
    gateSwitch.triggerClick();
    runMessageLoopFor (30);
    EXPECT_TRUE (gateSwitch.getToggleState());
    EXPECT_EQ (rig.get ("gatebypass"), 1.0f);

    gateSwitch.triggerClick();
    runMessageLoopFor (30);
    EXPECT_EQ (rig.get ("gatebypass"), 0.0f);
    // Two clicks, on and off, give exactly two reports. Looking up an index the recorder has not
    // seen yields zero, so begins needs no entry.
    EXPECT_EQ (host.changes[index], 2);
    EXPECT_EQ (host.begins[index], 0);
}

TEST_F (EditorControls, TheTransposeSwitchShowsAndWritesTheBypassOfTransposition)
{
    auto& editor = *rig.editor;
    auto& top = EditorTestAccess::topStrip (editor);

    // Transposition off at start: the switch shows it bypassed and the knob is dimmed.
    EXPECT_TRUE (top.transposeBypassSwitch.getToggleState());
    // JUCE keeps a component's alpha in eight bits, so 0.35 comes back as 89 / 255, about 0.349,
    // hence the tolerance.
    EXPECT_NEAR (top.transposeKnob->getAlpha(), 0.35f, 0.01f);

    rig.set ("transposeon", 1.0f);
    // The tick is made by hand so that the switch and the knob's dimming catch up with the outside
    // change. The switch is inverted: transposeon at 1 shows as not toggled.
    EditorTestAccess::timerTick (editor);
    EXPECT_FALSE (top.transposeBypassSwitch.getToggleState());
    EXPECT_FLOAT_EQ (top.transposeKnob->getAlpha(), 1.0f);

    top.transposeBypassSwitch.triggerClick();
    runMessageLoopFor (30);
    EXPECT_TRUE (top.transposeBypassSwitch.getToggleState());
    EXPECT_EQ (rig.get ("transposeon"), 0.0f);
    EXPECT_NEAR (top.transposeKnob->getAlpha(), 0.35f, 0.01f);

    top.transposeBypassSwitch.triggerClick();
    runMessageLoopFor (30);
    EXPECT_EQ (rig.get ("transposeon"), 1.0f);
    EXPECT_EQ (host.begins[indexOf ("transposeon")], 0);
}

TEST_F (EditorControls, AGateBypassedBeforeTheEditorOpensShowsOnItsSwitch)
{
    // The value is set while the first editor is open, but the check looks at the second, which
    // must read the parameter as it opens. The switch is therefore fetched only after reopening.
    rig.set ("gatebypass", 1.0f);
    rig.reopenEditor();
    EXPECT_TRUE (EditorTestAccess::topStrip (*rig.editor).gateBypassSwitch.getToggleState());
}

TEST_F (EditorControls, SetParameterValueTakesPlainValuesAndIgnoresUnknownIdentifiers)
{
    auto& editor = *rig.editor;
    editor.setParameterValue ("eq_low", -6.0f);
    EXPECT_NEAR (rig.get ("eq_low"), -6.0f, 1e-3f);
    EXPECT_EQ (host.begins[indexOf ("eq_low")], 0);

    editor.setParameterValue ("ampProfile", 7.0f);
    EXPECT_EQ (rig.get ("ampProfile"), 7.0f);

    // Nothing is asserted afterwards: the test passes if the call returns.
    editor.setParameterValue ("noSuchParameter", 1.0f);
}
} // namespace
