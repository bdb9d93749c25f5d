/*
 * Opens the editor and checks its size and scale, or sends pointer input through the fixture's
 * helpers and compares parameters read from the rig, or counters set in callbacks, with what they
 * were before. Components are reached through EditorTestAccess, and their screen positions are
 * looked up after openWindow, since they depend on where the window sits. Left button input has to
 * change something, while right button input may reach only the learn or right-click callback.
 */
#include "editor/support/HostRecorder.h"
#include "gui/support/EditorWindowTest.h"

#include <cmath>

// The editor in a real window under a virtual display, driven through the X server the way a
// user drives it: the mouse moves, presses and drags where the pictures are drawn.

namespace
{
class EditorWindow : public EditorWindowTest
{
};

TEST_F (EditorWindow, ShowsTheAmplifierPageAtTheDefaultSize)
{
    openWindow();
    EXPECT_EQ (editor().getWidth(), 1024);
    EXPECT_EQ (editor().getHeight(), 690);
    EXPECT_EQ (EditorTestAccess::currentPage (editor()), 1);
    screenshot ("amplifier_page_1024x690");
}

TEST_F (EditorWindow, DraggingAKnobUpRaisesItsParameterInOneGesture)
{
    openWindow();
    HostRecorder host;
    processor().addListener (&host);
    const int index = processor().getParameterTree().getParameter ("input")->getParameterIndex();
    const float before = rig->get ("input");
    auto& knob = *EditorTestAccess::topStrip (editor()).inputKnob;

    const auto centre = screenCentre (knob);
    // Screen y grows downwards, so -60 drags up, in ten steps of 6 pixels. That is why the host
    // must see more than one change between a single begin and a single end.
    dragFrom (centre, centre.translated (0, -60));

    EXPECT_GT (rig->get ("input"), before + 1.0f);
    EXPECT_EQ (host.begins[index], 1);
    EXPECT_EQ (host.ends[index], 1);
    EXPECT_GT (host.changes[index], 1);
    // The recorder lives in this test body but the processor lives until TearDown, so it must be
    // taken off the listener list before the body ends.
    processor().removeListener (&host);
    screenshot ("input_knob_after_drag");
}

TEST_F (EditorWindow, DraggingTheProfileKnobStepsThroughTheProfiles)
{
    openWindow();
    rig->set ("ampProfile", 1.0f);
    const auto centre = screenCentre (*EditorTestAccess::ampPage (editor()).ampKnobs[1]);
    dragFrom (centre, centre.translated (0, -150), 1, 20);
    EXPECT_GT (rig->get ("ampProfile"), 1.0f);
    // A value equal to its own rounding is a whole number: 3.0 passes, while 3.4 would be compared
    // with 3.0 and fail.
    EXPECT_EQ (rig->get ("ampProfile"), std::round (rig->get ("ampProfile")));
    screenshot ("profile_knob_after_drag");
}

TEST_F (EditorWindow, ClickingTheGateSwitchBypassesTheGate)
{
    openWindow();
    ASSERT_LT (rig->get ("gatebypass"), 0.5f);

    clickAt (screenCentre (EditorTestAccess::topStrip (editor()).gateBypassSwitch));
    EXPECT_GT (rig->get ("gatebypass"), 0.5f);

    clickAt (screenCentre (EditorTestAccess::topStrip (editor()).gateBypassSwitch));
    EXPECT_LT (rig->get ("gatebypass"), 0.5f);
}

TEST_F (EditorWindow, ARightDragOnAKnobAsksForItsLearnMenuAndLeavesItsValue)
{
    openWindow();
    const float before = rig->get ("eq_low");
    auto& knob = *EditorTestAccess::ampPage (editor()).ampKnobs[2];
    int learnRequests = 0;
    // The counter replaces any callback the editor had set here, so no menu opens through it to
    // catch the left drag further down.
    knob.onMidiLearn = [&learnRequests] { ++learnRequests; };
    const auto centre = screenCentre (knob);

    dragFrom (centre, centre.translated (0, -60), 3);
    EXPECT_EQ (rig->get ("eq_low"), before);
    EXPECT_EQ (learnRequests, 1);

    dragFrom (centre, centre.translated (0, -60), 1);
    EXPECT_GT (rig->get ("eq_low"), before);
}

TEST_F (EditorWindow, ARightClickOnASwitchDoesNotToggleIt)
{
    openWindow();
    auto& gateSwitch = EditorTestAccess::topStrip (editor()).gateBypassSwitch;
    int learnRequests = 0;
    gateSwitch.onMidiLearn = [&learnRequests] { ++learnRequests; };

    clickAt (screenCentre (gateSwitch), 3);
    EXPECT_EQ (learnRequests, 1);
    EXPECT_FALSE (gateSwitch.getToggleState());
    EXPECT_LT (rig->get ("gatebypass"), 0.5f);
}

TEST_F (EditorWindow, ARightClickOnAPageTabCallsItsRightClickActionOnly)
{
    openWindow();
    auto& tab = EditorTestAccess::pageButtons (editor())[0];
    int rightClicks = 0, clicks = 0;
    tab.onRightClick = [&rightClicks] { ++rightClicks; };
    // This replaces any click handler the tab had, so the left click below is only counted.
    tab.onClick = [&clicks] { ++clicks; };

    clickAt (screenCentre (tab), 3);
    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (clicks, 0);

    clickAt (screenCentre (tab), 1);
    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (clicks, 1);
}

TEST_F (EditorWindow, FillsALargeWindowAtTheCanvasRatio)
{
    openWindow (2000, 1348);
    EXPECT_FLOAT_EQ (EditorTestAccess::canvas (editor()).scale, 1.0f);
    screenshot ("amplifier_page_2000x1348");
}
} // namespace
