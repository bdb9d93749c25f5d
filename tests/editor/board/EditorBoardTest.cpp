/*
 * Runs a complete editor and checks that the board's components follow the parameters, the page
 * and the mouse. Tests set parameters through the rig and then call tick(), which carries the
 * change to the components by hand instead of waiting for the timer. Clicks go through the message
 * loop, while the drag test feeds the board model directly and compares the areas repainted with a
 * full repaint. Some tests also write pictures to disk for a person to look at; those pictures are
 * not compared with anything.
 */
#include "editor/board/BoardUnitLayout.h"
#include "editor/board/RepaintRecorder.h"
#include "editor/support/EditorRig.h"
#include "editor/support/EditorTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
class EditorBoard : public ::testing::Test
{
protected:
    // At this size the board is drawn at scale 1 without offsets, which is why the tests can
    // compare bounds with an identity mapping. A different size would break those expected
    // rectangles.
    EditorBoard()
    {
        rig.editor->setSize (2000, 1348);
        showPage (0);
    }

    // A page change may start a slide, and bounds read during it would be those of a moving page.
    // The slide is finished first if there is one, and the tick then updates the controls for the
    // new page.
    void showPage (int page)
    {
        EditorTestAccess::setPage (*rig.editor, page);

        if (auto* slide = EditorTestAccess::pageSlide (*rig.editor))
            slide->finish();

        tick();
    }

    void tick() { EditorTestAccess::timerTick (*rig.editor); }
    BoardPage& board() { return EditorTestAccess::board (*rig.editor); }
    // The index names the pedal, not the slot: pedal (1) is Snarl wherever it stands on the board.
    BoardUnit& pedal (int index) { return board().pedalUnits()[(size_t) index]; }

    void saveSnapshot (const juce::String& name)
    {
        const auto image = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds());
        auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                          .getParentDirectory()
                          .getChildFile ("screenshots");
        folder.createDirectory();
        auto file = folder.getChildFile (name + ".png");
        // A FileOutputStream on an existing file writes at its end, so the picture of an earlier
        // run has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    EditorRig rig;
};
} // namespace

TEST_F (EditorBoard, PedalControlsFollowThePedalIntoItsSlot)
{
    // Each hex digit is a slot, the lowest being slot 0, and holds the pedal number plus one, with
    // 0 for empty. 0x0021 reads 1, 2, 0, 0 and so gives pedals 0, 1, -1, -1.
    rig.set ("pedalChain", 0x0021); // Scream, Snarl
    tick();
    ASSERT_EQ (board().getModel().boardSlots, (std::array<int, 4> { 0, 1, -1, -1 }));

    const board::ScreenMapping identity;
    const auto placements = board::unitPlacements (board::UnitLayoutKind::pedalGrid, 4, true);
    // Slot 1 starts at x = 520 and the pedal's unit 29 further in. Snarl is pedal 1 and here also
    // stands in slot 1; the swapped chain below moves it to slot 0, at 30 + 29.
    EXPECT_EQ (pedal (1).controls[0]->getBounds(),
               board::placeInUnit ({ 520 + 29, 394, 423, 746 }, placements.knobs[0], identity));
    EXPECT_TRUE (pedal (1).controls[0]->isVisible());
    EXPECT_FALSE (pedal (2).controls[0]->isVisible()) << "Hyper is off the board";
    EXPECT_FALSE (pedal (2).footswitch->isVisible());

    rig.set ("pedalChain", 0x0012); // Snarl, Scream
    tick();
    EXPECT_EQ (pedal (1).controls[0]->getBounds(),
               board::placeInUnit ({ 30 + 29, 394, 423, 746 }, placements.knobs[0], identity));
    EXPECT_EQ (pedal (1).footswitch->getBounds(),
               board::placeInUnit ({ 30 + 29, 394, 423, 746 }, placements.footswitch, identity));

    // Visibility depends on the page as well as the chain: Snarl is still on the board here, yet
    // its controls must hide.
    showPage (1);
    EXPECT_FALSE (pedal (1).controls[0]->isVisible());
    EXPECT_FALSE (board().fxUnits()[0].controls[0]->isVisible());
    showPage (2);
    EXPECT_TRUE (board().fxUnits()[2].controls[9]->isVisible());
    EXPECT_FALSE (pedal (0).controls[0]->isVisible());
}

TEST_F (EditorBoard, OdxPushShowsTheOtherPictureAndSwitchesFollowTheirParameters)
{
    const auto& images = EditorTestAccess::images (*rig.editor);

    // Both values are needed, because the two switches use the pictures in opposite ways. At 0 the
    // OD-X switch shows switchOnImage and Scream's shows switchOffImage; at 1 they trade.
    for (const auto push : { 0.0f, 1.0f })
    {
        rig.set ("p6Push", push);
        rig.set ("p1Mode", push);
        tick();
        const auto odxPicture = pedal (5).switch1->getNormalImage();
        const auto screamPicture = pedal (0).switch1->getNormalImage();
        // Images share their pixel data when copied, so this compares which picture is in use and
        // not its pixels.
        EXPECT_EQ (odxPicture.getPixelData(),
                   (push > 0.5f ? images.switchOffImage : images.switchOnImage).getPixelData());
        EXPECT_EQ (screamPicture.getPixelData(),
                   (push > 0.5f ? images.switchOnImage : images.switchOffImage).getPixelData());
        // Only the picture is reversed for the OD-X: its toggle state still equals the parameter.
        EXPECT_EQ (pedal (5).switch1->getToggleState(), push > 0.5f);
    }
}

TEST_F (EditorBoard, FootswitchesToggleTheirPedalAndLampsFollow)
{
    rig.set ("p1On", 1.0f);
    tick();
    EXPECT_TRUE (pedal (0).led->on);

    auto& footswitch = *pedal (0).footswitch;
    footswitch.triggerClick();
    // triggerClick only posts a message, so the parameter is unchanged until the message loop has
    // run.
    runMessageLoopFor (20);
    EXPECT_EQ (rig.get ("p1On"), 0.0f);
    EXPECT_FALSE (pedal (0).led->on);

    footswitch.triggerClick();
    runMessageLoopFor (20);
    EXPECT_EQ (rig.get ("p1On"), 1.0f);
    EXPECT_TRUE (pedal (0).led->on);
    EXPECT_FALSE (footswitch.getToggleState());

    // Parameter names count from 1 and the units from 0, so fx3On lights the lamp of unit 2.
    rig.set ("fx3On", 1.0f);
    tick();
    EXPECT_TRUE (board().fxUnits()[2].led->on);
}

TEST_F (EditorBoard, PagesZeroAndTwoSnapshots)
{
    rig.set ("pedalChain", 0x3021); // Scream, Snarl, empty, Hyper
    rig.set ("p1On", 1.0f);
    tick();
    saveSnapshot ("editor_board_page0");

    showPage (2);
    rig.set ("fx2Type", 2.0f);
    rig.set ("fx1Sync", 1.0f);
    tick();
    saveSnapshot ("editor_board_page2");
    // The expected division is worked out from the current fx1Time, so the test does not depend on
    // its default: a time of 0.5 would give 10.
    EXPECT_EQ (board().getControls().getLastDelayDivision(), (int) std::lround (rig.get ("fx1Time") * 20.0f));
}

TEST_F (EditorBoard, TheLogoOpensTheOverlayWhichClosingTheEditorTakesAlong)
{
    EditorTestAccess::topStrip (*rig.editor).logoButton.triggerClick();
    runMessageLoopFor (20);

    auto* overlay = InfoOverlay::findWithin (*rig.editor);
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getBounds(), rig.editor->getLocalBounds());
    saveSnapshot ("editor_info_overlay");

    rig.processor->midiBindings.learnTarget.store (3);
    tick();
    EXPECT_EQ (overlay->getMidiButton().getButtonText(), "MIDI: LEARNING");

    // Closing the editor deletes the overlay, after which the plain pointer must not be used. The
    // SafePointer turns null on deletion, which makes the deletion itself testable.
    juce::Component::SafePointer<InfoOverlay> watched (overlay);
    rig.closeEditor();
    EXPECT_EQ (watched.getComponent(), nullptr);
}

// A drag repaints only what it changes (the pedal's old and new place, the slots it reorders),
// not the whole editor: a window that paints only the areas asked for shows, after every mouse
// event, exactly what a repaint of the whole editor shows.
TEST_F (EditorBoard, ADragRepaintsOnlyWhatChangesAndTheWindowStaysRight)
{
    rig.set ("pedalChain", 0x0321); // Scream, Snarl, Hyper
    tick();
    RepaintRecorder window (*rig.editor);
    juce::Image shown (juce::Image::RGB, 2000, 1348, true);
    // Drops the areas requested so far, because the first check may count only what its own hover
    // causes. The full paint below then gives the simulated window a correct starting picture.
    window.clear();
    {
        juce::Graphics g (shown);
        rig.editor->paintEntireComponent (g, true);
    }

    auto& model = board().getModel();
    const juce::Point<float> press (268.0f, 880.0f);

    // Run after each mouse event: adds up the requested areas, paints them into the simulated
    // window and compares that with a fresh full paint. The picture test catches areas that were
    // forgotten, the share test catches areas that are too large. A share of 0.15 allows 404,400
    // of the 2,696,000 pixels.
    const auto check = [&] (const char* what, double largestShare)
    {
        double asked = 0.0;

        // Overlapping areas count once each, so the sum can exceed the surface really covered.
        for (const auto& area : window.requestedAreas())
            asked += (double) area.getWidth() * area.getHeight();

        window.paintRequestedInto (shown);

        juce::Image whole (juce::Image::RGB, 2000, 1348, true);
        {
            juce::Graphics g (whole);
            rig.editor->paintEntireComponent (g, true);
        }

        // The framework resamples a scaled picture (a footswitch) cut by a clip a little
        // differently: a level or two, never more.
        const juce::Image::BitmapData a (shown, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (whole, juce::Image::BitmapData::readOnly);
        int largestDifference = 0;

        for (int y = 0; y < 1348; ++y)
            for (int x = 0; x < 2000; ++x)
            {
                const auto* p = a.getPixelPointer (x, y);
                const auto* q = b.getPixelPointer (x, y);

                for (int channel = 0; channel < 3; ++channel)
                    largestDifference = std::max (largestDifference, std::abs ((int) p[channel] - (int) q[channel]));
            }

        EXPECT_LE (largestDifference, 2) << what << ": the window differs from a whole repaint";
        EXPECT_LE (asked, largestShare * 2000.0 * 1348.0) << what << ": the share of the window repainted";
    };

    model.mouseMove ({ 482.0f - 17.0f, 361.0f }); // Scream's REMOVE handle
    check ("a handle hovered", 0.15);
    model.mouseMove ({ 1755.0f, 700.0f }); // the empty fourth slot
    check ("the empty slot hovered", 0.7); // one rectangle around the first and the last slot
    model.mouseMove (press);
    model.mouseDown (press, false);
    model.mouseDrag (press.translated (3.0f, 0.0f), press);
    check ("pressed, moved under the threshold", 0.15);
    model.mouseDrag (press.translated (20.0f, 0.0f), press);
    check ("the drag started", 1.0);

    // The pedal starts at x = 30, so even 140 leaves it at 170, nearer to slot 0 than to slot 1 at
    // 520. No other pedal moves and the allowed share stays small.
    for (const auto dx : { 60.0f, 100.0f, 140.0f })
    {
        model.mouseDrag (press.translated (dx, 0.0f), press);
        check ("the pedal moved within its slot", 0.16);
    }

    // 30 + 300 = 330 lies past the middle between the slots at 275, so Snarl changes places with
    // Scream and both slots need painting.
    model.mouseDrag (press.translated (300.0f, 0.0f), press);
    check ("the pedal moved over the next slot", 0.45);
    model.mouseDrag (press.translated (1300.0f, 0.0f), press);
    check ("the pedal moved to the far end", 1.0);
    model.mouseUp (press.translated (1300.0f, 0.0f));
    check ("released", 1.0);
    // The empty slot takes part in the shift like a pedal: 0, 1, 2, -1 with pedal 0 moved to the
    // end becomes 1, 2, -1, 0.
    EXPECT_EQ (model.boardSlots, (std::array<int, 4> { 1, 2, -1, 0 }));
}
