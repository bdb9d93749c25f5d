/*
 * Checks the value popup in three layers: where the box goes for a given knob rectangle, which
 * text a knob's value gives, and how the listener joins the two while a knob is dragged. The first
 * two layers are tables, so a new rule can be covered by adding a row. The listener tests build a
 * small tree of components and call the drag callbacks by hand; the value changes reach the
 * listener through the slider itself.
 */
#include "editor/popup/SliderValueListenerImpl.h"
#include "editor/popup/ValuePopupText.h"
#include "processor/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Both rectangles are in the editor's coordinates; the text is printed when the row fails.
struct PlacementCase
{
    const char* what;
    juce::Rectangle<int> knob;
    juce::Rectangle<int> popup;
};

TEST (ValuePopupPlacement, SitsAboveTheKnobOrBelowItAndKeepsInsideTheEditor)
{
    constexpr int width = 1000;
    constexpr int height = 674;

    // The box is 24 high and as wide as the knob, but at least 60, and its top lies 30 above the
    // knob's: a 6-pixel gap. A negative top sends it below the knob instead: 10 - 30 is -20, so it
    // goes to 10 + 80 + 6 = 96. The 4-pixel margin is applied after that choice, which is why a
    // top of 0 stays above and becomes 4. The largest position is 1000 - 60 - 4 = 936 across and
    // 674 - 24 - 4 = 646 down. For the odd width, 200 + 41 / 2 - 30 gives 190.
    const std::vector<PlacementCase> cases {
        { "a 40-pixel knob gets a 60-pixel box centred on it", { 100, 100, 40, 40 }, { 90, 70, 60, 24 } },
        { "a wide knob gets a box as wide", { 300, 400, 80, 93 }, { 300, 370, 80, 24 } },
        { "odd widths halve by integer division", { 200, 200, 41, 41 }, { 190, 170, 60, 24 } },
        { "6 pixels under a knob at the very top", { 100, 10, 80, 80 }, { 100, 96, 80, 24 } },
        { "a box that reaches y 0 stays above", { 100, 30, 80, 80 }, { 100, 4, 80, 24 } },
        { "y 3 moves to the 4-pixel margin", { 100, 33, 80, 80 }, { 100, 4, 80, 24 } },
        { "y 4 stays", { 100, 34, 80, 80 }, { 100, 4, 80, 24 } },
        { "right edge keeps 4 pixels", { 975, 300, 40, 40 }, { 936, 270, 60, 24 } },
        { "left edge keeps 4 pixels", { 0, 300, 40, 40 }, { 4, 270, 60, 24 } },
        { "x 3 moves to 4", { 13, 300, 40, 40 }, { 4, 270, 60, 24 } },
        { "x 4 stays", { 14, 300, 40, 40 }, { 4, 270, 60, 24 } },
        { "x 5 stays", { 15, 300, 40, 40 }, { 5, 270, 60, 24 } },
        { "a tall knob at the top pushes the box to the bottom margin", { 100, 10, 40, 660 }, { 90, 646, 60, 24 } },
    };

    for (const auto& placement : cases)
        EXPECT_EQ (valuePopupBounds (placement.knob, width, height), placement.popup) << placement.what;
}

// Knobs as the editor makes them: attached to the processor's parameters, or plain sliders for a
// knob whose parameter is missing.
class ValuePopupTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so the helpers below can use
        // the processor without a check.
        processor = makeProcessorFromFactory();
        ASSERT_NE (processor, nullptr);
    }

    // The attachment gives the slider the parameter's range and text conversion; the boardFmt
    // property then selects the pedal board's way of writing the value. Each slider has its own
    // heap allocation, so the returned reference stays valid when the vector grows.
    juce::Slider& attachedKnob (const juce::String& identifier, const char* boardFormat = nullptr)
    {
        auto& knob = *knobs.emplace_back (std::make_unique<juce::Slider>());
        attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            processor->getParameterTree(), identifier, knob));
        if (boardFormat != nullptr)
            knob.getProperties().set ("boardFmt", boardFormat);
        return knob;
    }

    // Without an attachment the caller supplies the range; a step of 0 makes the slider
    // continuous.
    juce::Slider& plainKnob (double minimum, double maximum, double step)
    {
        auto& knob = *knobs.emplace_back (std::make_unique<juce::Slider>());
        knob.setRange (minimum, maximum, step);
        return knob;
    }

    // The order matters at destruction, which runs backwards: the attachments go first, while the
    // sliders and the parameters they refer to still exist.
    std::unique_ptr<GRIMHALDEAudioProcessor> processor;
    std::vector<std::unique_ptr<juce::Slider>> knobs;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;
};

struct TextCase
{
    const char* what;
    juce::Slider* knob;
    double value;
    bool echoDivision;
    const char* text;
};

TEST_F (ValuePopupTextTest, ShowsNumbersNamesBoardSettingsAndNoteDivisions)
{
    auto& transpose = attachedKnob ("transpose");
    auto& profile = attachedKnob ("ampProfile");
    auto& input = attachedKnob ("input");
    auto& chamberType = attachedKnob ("fx2Type");
    // The same parameter as the knob above, so the rows show that the property alone turns "Hall"
    // into "HALL".
    auto& boardType = attachedKnob ("fx2Type", "type");
    auto& echoTime = attachedKnob ("fx1Time", "setting");
    // The board shows a knob's position in its range on a scale from 0 to 10, not its value: this
    // fader reads 0.0 at -12 and 5.0 at 0.
    auto& contourBand = attachedKnob ("fx3b1k", "setting");
    auto& drive = attachedKnob ("p1Drive", "setting");
    auto& stepped = plainKnob (1.0, 9.0, 1.0);
    auto& continuous = plainKnob (0.0, 1.0, 0.0);

    const std::vector<TextCase> cases {
        { "transpose has a sign and a unit", &transpose, 3.0, false, "+3 st" },
        { "transpose down", &transpose, -12.0, false, "-12 st" },
        { "transpose at 0", &transpose, 0.0, false, "0 st" },
        { "the profile knob is stepped", &profile, 3.0, false, "3" },
        { "input reads two decimals", &input, 0.5, false, "0.50" },
        { "negative input", &input, -3.25, false, "-3.25" },
        { "a choice shows its name", &chamberType, 2.0, false, "Hall" },
        { "the board's chamber type at 2", &boardType, 2.0, false, "HALL" },
        { "the board's chamber type at 3", &boardType, 3.0, false, "SPRING" },
        { "the board's chamber type at 0", &boardType, 0.0, false, "ROOM" },
        { "a board knob at its middle", &drive, 0.5, false, "5.0" },
        { "a board knob at its end", &drive, 1.0, false, "10.0" },
        { "a board fader at its middle", &contourBand, 0.0, false, "5.0" },
        { "a board fader at its bottom", &contourBand, -12.0, false, "0.0" },
        { "the echo time without sync", &echoTime, 0.6, false, "6.0" },
        { "the echo time with sync", &echoTime, 0.6, true, "1/8D" },
        { "the shortest division", &echoTime, 0.0, true, "1/64T" },
        { "the longest division", &echoTime, 1.0, true, "1/1D" },
        { "a stepped knob without parameter", &stepped, 7.0, false, "7" },
        { "a continuous knob without parameter", &continuous, 0.257, false, "0.26" },
        { "only board controls show divisions", &continuous, 0.6, true, "0.60" },
    };

    for (const auto& textCase : cases)
    {
        // Set without a notification, so the attachment does not pass the value on and the two
        // knobs that share a parameter cannot move each other.
        textCase.knob->setValue (textCase.value, juce::dontSendNotification);
        EXPECT_EQ (valuePopupText (*textCase.knob, textCase.echoDivision), textCase.text) << textCase.what;
    }
}

// An editor-sized parent with a knob inside a unit component, and the one popup.
class ValuePopupListenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.setSize (1000, 674);
        // The knob sits at 50, 40 inside the unit, so in the editor it lies at 250, 340 and its
        // box belongs at y 310.
        unit.setBounds (200, 300, 300, 200);
        knob.setBounds (50, 40, 80, 90);
        knob.setRange (0.0, 1.0, 0.0);
        editor.addAndMakeVisible (unit);
        unit.addAndMakeVisible (knob);
        popup = makeValuePopup();
        editor.addChildComponent (*popup);
        // Added after the popup and thus in front of it, so the popup has to be raised before it
        // can be the last child.
        editor.addAndMakeVisible (other);
        // The callback reads the member at each call, which lets a test switch the echo division
        // on halfway.
        listener =
            std::make_unique<SliderValueListenerImpl> (editor, *popup, [this] (const juce::Slider&) { return echo; });
        knob.addListener (listener.get());
    }

    // The listener is declared after the knob and is destroyed first, so the knob must let go of
    // it here.
    void TearDown() override { knob.removeListener (listener.get()); }

    juce::Component editor;
    juce::Component unit;
    juce::Component other;
    juce::Slider knob;
    std::unique_ptr<juce::Label> popup;
    std::unique_ptr<SliderValueListenerImpl> listener;
    bool echo = false;
};

TEST_F (ValuePopupListenerTest, ShownAboveTheDraggedKnobFollowsItsValueAndHidesAtTheEnd)
{
    EXPECT_FALSE (popup->isVisible());
    // Both start as true, so the check passes only if the popup really reports false for each.
    bool clicksOnPopup = true;
    bool clicksOnChildren = true;
    popup->getInterceptsMouseClicks (clicksOnPopup, clicksOnChildren);
    EXPECT_FALSE (clicksOnPopup || clicksOnChildren);

    // The synchronous notification reaches the listener before setValue returns, so the text can
    // be read on the next line.
    knob.setValue (0.25, juce::sendNotificationSync);
    EXPECT_EQ (popup->getText(), "0.25") << "a change without a drag rewrites the hidden text";
    EXPECT_FALSE (popup->isVisible());
    EXPECT_EQ (popup->getBounds(), juce::Rectangle<int>());

    listener->sliderDragStarted (&knob);
    EXPECT_TRUE (popup->isVisible());
    EXPECT_EQ (popup->getBounds(), juce::Rectangle<int> (250, 310, 80, 24));
    EXPECT_EQ (editor.getIndexOfChildComponent (popup.get()), editor.getNumChildComponents() - 1) << "in front";

    other.toFront (false);
    knob.setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (popup->getText(), "0.50");
    EXPECT_EQ (editor.getIndexOfChildComponent (popup.get()), editor.getNumChildComponents() - 1);

    // The knob now lies at y 20; 20 - 30 is negative, so the box goes to 20 + 90 + 6 = 116.
    unit.setTopLeftPosition (200, -20);
    knob.setValue (0.75, juce::sendNotificationSync);
    EXPECT_EQ (popup->getBounds(), juce::Rectangle<int> (250, 116, 80, 24)) << "below a knob at the top";

    listener->sliderDragEnded (&knob);
    EXPECT_FALSE (popup->isVisible());
}

TEST_F (ValuePopupListenerTest, AskedWhetherTheKnobShowsTheEchoDivision)
{
    knob.getProperties().set ("boardFmt", "setting");
    knob.setValue (0.6, juce::sendNotificationSync);
    EXPECT_EQ (popup->getText(), "6.0");

    echo = true;
    // Changing the flag sends no notification, so the text is renewed only by this call.
    listener->updateValuePopup (&knob);
    EXPECT_EQ (popup->getText(), "1/8D");

    // A null slider is ignored: the text stays and the popup is not shown.
    listener->updateValuePopup (nullptr);
    listener->sliderDragStarted (nullptr);
    EXPECT_EQ (popup->getText(), "1/8D");
    EXPECT_FALSE (popup->isVisible());
}
} // namespace
