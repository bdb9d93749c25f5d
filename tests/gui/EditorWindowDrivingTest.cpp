#include "gui/support/EditorWindowTest.h"

// The editor in a real window under a virtual display, driven through the X server the way a
// user drives it: the mouse moves, presses and drags where the pictures are drawn.

namespace
{
class EditorWindow : public EditorWindowTest
{
};

TEST_F(EditorWindow, ShowsTheAmplifierPageAtTheDefaultSize)
{
    openWindow();
    EXPECT_EQ(editor().getWidth(), 1024);
    EXPECT_EQ(editor().getHeight(), 690);
    EXPECT_EQ(EditorTestAccess::currentPage(editor()), 1);
    screenshot("amplifier_page_1024x690");
}

TEST_F(EditorWindow, DraggingAKnobUpRaisesItsParameter)
{
    openWindow();
    const float before = rig->get("input");
    auto& knob = *EditorTestAccess::topStrip(editor()).inputKnob;

    const auto centre = screenCentre(knob);
    dragFrom(centre, centre.translated(0, -60));

    EXPECT_GT(rig->get("input"), before + 1.0f);
    screenshot("input_knob_after_drag");
}

TEST_F(EditorWindow, ClickingTheGateSwitchBypassesTheGate)
{
    openWindow();
    ASSERT_LT(rig->get("gatebypass"), 0.5f);

    clickAt(screenCentre(EditorTestAccess::topStrip(editor()).gateBypassSwitch));
    EXPECT_GT(rig->get("gatebypass"), 0.5f);

    clickAt(screenCentre(EditorTestAccess::topStrip(editor()).gateBypassSwitch));
    EXPECT_LT(rig->get("gatebypass"), 0.5f);
}

TEST_F(EditorWindow, ARightDragOnAKnobLeavesItsValue)
{
    openWindow();
    const float before = rig->get("eq_low");
    const auto centre = screenCentre(*EditorTestAccess::ampPage(editor()).ampKnobs[2]);

    dragFrom(centre, centre.translated(0, -60), 3);
    EXPECT_EQ(rig->get("eq_low"), before);

    dragFrom(centre, centre.translated(0, -60), 1);
    EXPECT_GT(rig->get("eq_low"), before);
}

TEST_F(EditorWindow, FillsALargeWindowAtTheCanvasRatio)
{
    openWindow(2000, 1348);
    EXPECT_FLOAT_EQ(EditorTestAccess::canvas(editor()).scale, 1.0f);
    screenshot("amplifier_page_2000x1348");
}
} // namespace
