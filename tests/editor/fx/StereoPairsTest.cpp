/*
 * Checks the mono and stereo button pairs for echo and chamber: their setup, what a click writes
 * to the parameter, how they follow the host, and where they are placed. Clicks travel through the
 * message loop to the parameter, while changes from outside reach the buttons through
 * updateStereoButtons. The tests use a full processor, except for one with a parameter tree that
 * lacks the pairs' parameters and one that checks the layout alone.
 */
#include "editor/fx/StereoPairs.h"
#include "processor/ProcessorTestHelpers.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Counts the change gestures and value changes a parameter reports to the host.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++valueChanges; }
    // The conditional picks one of the two counters itself, so the increment lands in begun or
    // ended.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }

    int begun = 0;
    int ended = 0;
    int valueChanges = 0;
};

class StereoPairsTest : public ::testing::Test
{
protected:
    // The pairs need the processor's tree first, then initialise puts the buttons into the editor,
    // and the update sets their first lit state.
    void SetUp() override
    {
        processor = makeProcessorFromFactory();
        ASSERT_NE (processor, nullptr);
        pairs = std::make_unique<StereoPairs> (processor->getParameterTree());
        pairs->initialise (editor);
        pairs->updateStereoButtons();
    }

    // triggerClick posts the click instead of running it, so the message loop has to run before a
    // test can see the result.
    void click (juce::Button& button)
    {
        button.triggerClick();
        runMessageLoopFor (20);
    }

    juce::Component editor;
    std::unique_ptr<GRIMHALDEAudioProcessor> processor;
    // Declared last and so destroyed first, while the tree and the parent component it was given
    // still exist.
    std::unique_ptr<StereoPairs> pairs;
};

TEST_F (StereoPairsTest, ButtonsCarryTheirTextsTooltipsAndCursor)
{
    // Pins the order of the children too: echo mono comes first and chamber stereo last.
    ASSERT_EQ (editor.getNumChildComponents(), 4);
    EXPECT_EQ (editor.getChildComponent (0), &pairs->echoMonoButton);
    EXPECT_EQ (editor.getChildComponent (3), &pairs->chamberStereoButton);

    EXPECT_EQ (pairs->echoMonoButton.getButtonText(), "Mono");
    EXPECT_EQ (pairs->chamberStereoButton.getButtonText(), "Stereo");
    EXPECT_EQ (pairs->echoMonoButton.getTooltip(), "Mono ECHO, the original single-channel delay.");
    EXPECT_EQ (pairs->echoStereoButton.getTooltip(), "Stereo ping-pong ECHO. Needs two output channels.");
    EXPECT_EQ (pairs->chamberMonoButton.getTooltip(), "Mono CHAMBER, the original reverb.");
    EXPECT_EQ (pairs->chamberStereoButton.getTooltip(), "Wide stereo CHAMBER. Needs two output channels.");

    for (auto* button :
         { &pairs->echoMonoButton, &pairs->echoStereoButton, &pairs->chamberMonoButton, &pairs->chamberStereoButton })
    {
        EXPECT_TRUE (button->isVisible());
        // The buttons must not toggle themselves, or a click on the lit one would turn it off.
        EXPECT_FALSE (button->getClickingTogglesState());
        EXPECT_EQ (button->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    }
}

TEST_F (StereoPairsTest, AClickWritesItsFormInsideExactlyOneGestureAndLightsAtOnce)
{
    // Starts at mono so that the click is a real change. The listener is added afterwards, so this
    // write is not counted.
    setPlainValue (*processor, "fxEchoStereo", 0.0f);
    pairs->updateStereoButtons();
    EXPECT_TRUE (pairs->echoMonoButton.getToggleState());
    EXPECT_FALSE (pairs->echoStereoButton.getToggleState());

    auto* parameter = processor->getParameterTree().getParameter ("fxEchoStereo");
    GestureCounter counter;
    parameter->addListener (&counter);

    click (pairs->echoStereoButton);
    EXPECT_EQ (counter.begun, 1);
    EXPECT_EQ (counter.ended, 1);
    EXPECT_EQ (counter.valueChanges, 1);
    EXPECT_FLOAT_EQ (plainValue (*processor, "fxEchoStereo"), 1.0f);
    EXPECT_TRUE (pairs->echoStereoButton.getToggleState());
    EXPECT_FALSE (pairs->echoMonoButton.getToggleState());

    // A click on the lit button opens and closes a second gesture, but the value stays 1 and the
    // button stays lit.
    click (pairs->echoStereoButton);
    EXPECT_EQ (counter.begun, 2) << "the lit button writes its value again";
    EXPECT_EQ (counter.ended, 2);
    EXPECT_FLOAT_EQ (plainValue (*processor, "fxEchoStereo"), 1.0f);
    EXPECT_TRUE (pairs->echoStereoButton.getToggleState());

    // The parameter keeps a plain pointer to the counter, which is a local and must be taken out
    // before it goes.
    parameter->removeListener (&counter);
}

TEST_F (StereoPairsTest, FollowsTheHostOnTheNextUpdate)
{
    setPlainValue (*processor, "fxChamberStereo", 1.0f);
    pairs->updateStereoButtons();
    EXPECT_TRUE (pairs->chamberStereoButton.getToggleState());

    setPlainValue (*processor, "fxChamberStereo", 0.0f);
    // The buttons are refreshed on request, so they show the old state until the update below.
    EXPECT_TRUE (pairs->chamberStereoButton.getToggleState()) << "not before the update";
    pairs->updateStereoButtons();
    EXPECT_TRUE (pairs->chamberMonoButton.getToggleState());
    EXPECT_FALSE (pairs->chamberStereoButton.getToggleState());
}

TEST (StereoPairsWithoutParameters, APairWhoseParameterIsMissingDoesNothing)
{
    juce::AudioProcessorGraph host;
    // Holds one unrelated parameter, so neither pair can find its own.
    juce::AudioProcessorValueTreeState tree (
        host,
        nullptr,
        "PARAMS",
        { std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "other", 1 }, "Other", false) });
    juce::Component editor;
    StereoPairs pairs (tree);
    pairs.initialise (editor);
    pairs.updateStereoButtons();

    // With no parameter neither button lights, so mono is not shown as a default.
    EXPECT_FALSE (pairs.echoMonoButton.getToggleState());
    EXPECT_FALSE (pairs.echoStereoButton.getToggleState());

    pairs.echoStereoButton.triggerClick();
    pairs.chamberMonoButton.triggerClick();
    runMessageLoopFor (20);

    EXPECT_FALSE (pairs.echoStereoButton.getToggleState());
    EXPECT_FALSE (pairs.chamberMonoButton.getToggleState());
    // The clicks must not spill over into a parameter that does not belong to the pairs.
    EXPECT_FLOAT_EQ (tree.getRawParameterValue ("other")->load(), 0.0f);
}
} // namespace

namespace
{
TEST (StereoPairPlacement, TwoButtonsCentredUnderTheUnitColumn)
{
    juce::TextButton first, second;
    CanvasScale canvas;
    canvas.updateScale (2000, 1348);
    // The expected pair is 116 + 34 + 116 = 266 wide. In a column of 383 that leaves 117, half of
    // it 58, so the first starts at 197 + 58 = 255. The top, 1177, is 38 below the column's end at
    // 395 + 744 = 1139.
    placeStereoPair (first, second, { 197, 395, 383, 744 }, canvas);
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (255, 1177, 116, 34));
    EXPECT_EQ (second.getBounds(), juce::Rectangle<int> (405, 1177, 116, 34));

    // At half the canvas size everything halves: the left edge 737 + 59 = 796 becomes 398, and the
    // top 588.5 is expected as 589.
    canvas.updateScale (1000, 674);
    placeStereoPair (first, second, { 737, 395, 384, 744 }, canvas);
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (398, 589, 58, 17));
    EXPECT_EQ (second.getBounds(), juce::Rectangle<int> (473, 589, 58, 17));
}
} // namespace
