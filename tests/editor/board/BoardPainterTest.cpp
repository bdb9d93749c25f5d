/*
 * Renders the pedal board and effects pages into an image at the 2000 x 1348 design size and
 * judges the pixels. The fixture ties a real processor, a board model, the painter and the unit
 * rectangles together in one frame. A test changes the model or the frame, calls render, and
 * compares areas by colour, mean brightness or number of differing pixels. The painter lives on
 * between renders, so whatever it keeps from one picture carries into the next. The last test
 * relies on this to compare partial repaints with a fresh painter. Several pictures are also saved
 * beside the test program.
 */
#include "editor/board/BoardPainter.h"
#include "editor/board/BoardPictures.h"
#include "editor/support/IdleBoardHost.h"
#include "editor/support/PixelComparison.h"
#include "processor/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using pixel_comparison::differingPixels;

juce::File screenshotFolder()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getParentDirectory()
        .getChildFile ("screenshots");
}

void save (const juce::Image& image, const juce::String& name)
{
    auto folder = screenshotFolder();
    folder.createDirectory();
    auto file = folder.getChildFile (name);
    // A FileOutputStream appends to an existing file, so a picture from an earlier run has to go
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// Mean brightness of an area, from 0 for black to 1 for full brightness. The area must not be
// empty, as its pixel count is the divisor.
float brightness (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getBrightness();

    return (float) (sum / (double) (area.getWidth() * area.getHeight()));
}

class BoardPainterTest : public ::testing::Test
{
protected:
    BoardPainterTest() : processor (makeProcessorFromFactory()), model (processor->getParameterTree(), host)
    {
        painter.setPictures (board::loadEmbeddedBoardPictures());

        // Every pedal starts with the same rectangle, that of the first slot. A test that needs
        // units in their real slots has to move them itself.
        for (int pedal = 0; pedal < board::numPedals; ++pedal)
            pedalUnits.push_back ({ { 58, 394, 421, 746 }, {} });

        fxUnits = { { { 197, 395, 383, 744 }, {} }, { { 737, 395, 384, 744 }, {} }, { { 1274, 470, 540, 595 }, {} } };
        // The frame holds pointers to the fixture's members, so a change to the model or the units
        // shows in the next render without setting the frame up again.
        frame.model = &model;
        frame.pedalUnits = &pedalUnits;
        frame.fxUnits = &fxUnits;
    }

    // Paints one page onto a new black image. The page number is stored in the frame, so it also
    // holds for a changedArea call made afterwards.
    juce::Image render (int page)
    {
        frame.currentPage = page;
        juce::Image image (juce::Image::ARGB, 2000, 1348, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        painter.paintBoardAndFx (g, frame);
        return image;
    }

    // The order of these members matters: the model is built from the processor's parameter tree
    // and the host, so both must come before it, and they outlive it on destruction.
    std::unique_ptr<GRIMHALDEAudioProcessor> processor;
    IdleBoardHost host;
    PedalBoardModel model;
    BoardPainter painter;
    std::vector<BoardPainter::UnitView> pedalUnits, fxUnits;
    BoardPainter::Frame frame;
};

// The area of the add-pedal text in a slot, used to detect whether that text changed between two
// pictures.
const juce::Rectangle<int> addPedalText (int slot)
{
    return { board::slotLeftEdges[(size_t) slot], 829, 490, 30 };
}
} // namespace

TEST_F (BoardPainterTest, FaceplatesFillOccupiedSlotsAndPlaceholdersTheEmptyOnes)
{
    // The index is the slot and the value the pedal in it, with -1 for an empty slot. Here slot 2
    // is empty.
    model.boardSlots = { 0, 1, -1, 3 };
    const auto image = render (0);
    save (image, "board_page0.png");

    const auto& faceplate = painter.getPictures().pedalFaceplates[1];
    ASSERT_TRUE (faceplate.isValid());
    // Slot 1's faceplate has its corner at 520, 390, so picture pixel 765, 890 must show faceplate
    // pixel 245, 500. The rendered picture is opaque, hence the alpha of 1.
    EXPECT_EQ (image.getPixelAt (520 + 245, 390 + 500), faceplate.getPixelAt (245, 500).withAlpha (1.0f));

    // The empty slot: its outline and plus sign over the cleared sheet.
    const auto plusCentre = juce::Point<int> (1015 + 245, 410 + 369);
    EXPECT_GT (image.getPixelAt (plusCentre.x, plusCentre.y).getBrightness(), 0.25f);
    // Painting the same state again must not change the placeholder text.
    EXPECT_EQ (differingPixels (image, render (0), addPedalText (2)), 0);

    // Handles of slot 0 (Scream: anchor 30 + 28 + 421): dark discs at the top edge of the pedal.
    const auto remove = board::handleBox (board::handleAnchor (0, 0), board::handleRemove);
    EXPECT_LT (image.getPixelAt (remove.getX() + 6, remove.getCentreY()).getBrightness(), 0.35f);

    // The name strip: four readouts, the third dim.
    EXPECT_GT (brightness (image, { 717, 1177, 116, 34 }), brightness (image, { 1017, 1177, 116, 34 }));
}

TEST_F (BoardPainterTest, HoverShowsAddPedalAndHandleWords)
{
    model.boardSlots = { 0, -1, -1, -1 };
    const auto plain = render (0);

    model.hoverSlot = 1;
    model.hoverHandle = board::handleBody;
    const auto hovered = render (0);
    save (hovered, "board_page0_add_hover.png");
    EXPECT_GT (differingPixels (plain, hovered, addPedalText (1)), 100);

    const auto anchor = board::handleAnchor (0, 0);
    // The word stands to the left of the handles. With the anchor at 479 the area runs from x =
    // 169 to 387.
    const juce::Rectangle<int> word (anchor - 310, board::handleTop, 218, board::handleSize);
    model.hoverSlot = 0;
    model.hoverHandle = board::handleRemove;
    EXPECT_GT (differingPixels (plain, render (0), word), 50);

    // While a drag is pending no placeholder lights up.
    model.hoverSlot = 1;
    model.hoverHandle = board::handleBody;
    // A drag is pending when dragPedal is set while isDraggingPedal is still false.
    model.dragPedal = 0;
    EXPECT_EQ (differingPixels (plain, render (0), addPedalText (1)), 0);
}

TEST_F (BoardPainterTest, ADragDimsTheOtherPedalsAndFloatsTheDraggedOne)
{
    model.boardSlots = { 0, 1, 2, 3 };
    const auto still = render (0);

    model.boardSlots = { 1, 0, 2, 3 }; // Scream dragged over slot 1
    model.dragPedal = 0;
    model.isDraggingPedal = true;
    // dragX is the left edge of the floating faceplate, independent of the slot that the model
    // already gives the pedal.
    model.dragX = 500;
    const auto dragging = render (0);
    save (dragging, "board_page0_drag.png");

    // Slot 2 still holds Hyper but darkened, with no handles.
    const juce::Rectangle<int> hyperBody (1100, 700, 300, 200);
    EXPECT_LT (brightness (dragging, hyperBody), 0.7f * brightness (still, hyperBody));
    const auto hyperHandle = board::handleBox (board::handleAnchor (2, 2), board::handleRemove);
    EXPECT_GT (differingPixels (still, dragging, hyperHandle), 200);

    // Slot 1 holds the dragged pedal: outline only, no plus sign, with the floating faceplate over it.
    const auto& scream = painter.getPictures().pedalFaceplates[0];
    // The floating faceplate has its top at 376, so this is again its pixel 245, 500. Blending
    // with what lies below must change the colour.
    const auto floatingPixel = dragging.getPixelAt (500 + 245, 376 + 500);
    EXPECT_NE (floatingPixel, scream.getPixelAt (245, 500)) << "the floating faceplate is translucent";
    // The area has 490 x 779 = 381710 pixels, so more than a quarter of them must differ.
    EXPECT_GT (differingPixels (still, dragging, { 500, 376, 490, 779 }), 100000);

    // The slot name strip highlights the dragged pedal's box.
    EXPECT_GT (brightness (dragging, { 867, 1177, 116, 34 }), brightness (still, { 867, 1177, 116, 34 }));
}

TEST_F (BoardPainterTest, EffectLabelsAppearOnlyWhenTheirSettingsSaySo)
{
    // The rectangles repeat those of fxUnits, the second for the reverb and the first for the
    // delay, so the label areas match what the painter draws.
    const auto chamberLabel = BoardPainter::reverbTypeLabelArea ({ 737, 395, 384, 744 });
    const auto divisionLabel = BoardPainter::delayDivisionLabelArea ({ 197, 395, 383, 744 });

    frame.reverbType = 2;
    frame.delayDivision = -1;
    // This picture is not used. It makes the painter show the board first, so that the next render
    // is a change of page.
    render (0);
    const auto unsynced = render (2);
    save (unsynced, "board_page2.png");

    // The effects sheet, not the board's, after a page change: the echo's blue faceplate.
    const auto echoFace = unsynced.getPixelAt (390, 1000);
    EXPECT_GT (echoFace.getBlue(), echoFace.getRed() + 20);

    frame.delayDivision = 13;
    const auto synced = render (2);
    save (synced, "board_page2_synced.png");
    EXPECT_GT (differingPixels (unsynced, synced, divisionLabel), 50) << "\"1/4\" appears once synced";
    // Only the division changed between the two pictures, so the reverb label must be the same to
    // the pixel.
    EXPECT_EQ (differingPixels (unsynced, synced, chamberLabel), 0);

    frame.reverbType = 0;
    EXPECT_GT (differingPixels (synced, render (2), chamberLabel), 50) << "\"ROOM\" replaces \"HALL\"";

    // Page 0 draws no effect labels.
    EXPECT_EQ (differingPixels (render (0), render (0), divisionLabel), 0);
}

TEST_F (BoardPainterTest, ShadowsFollowOnlyVisibleControls)
{
    juce::Component footswitch;
    footswitch.setBounds (212, 964, 114, 114);
    pedalUnits[0].shadowedControls[0] = &footswitch;
    // With every slot empty, the two pictures can differ by the shadow alone.
    model.boardSlots = { -1, -1, -1, -1 };

    auto pictures = painter.getPictures();
    // A shadow would not show on the black ground that render fills in, so a grey page is put
    // beneath.
    pictures.pageUnderlay = juce::Image (juce::Image::RGB, 2000, 1348, false);
    pictures.pageUnderlay.clear (pictures.pageUnderlay.getBounds(), juce::Colours::grey);
    painter.setPictures (pictures);

    footswitch.setVisible (false);
    const auto hidden = render (0);
    footswitch.setVisible (true);
    const auto shown = render (0);

    // The compared area reaches 62 pixels or more beyond the footswitch on each side, so it takes
    // in the shadow around it.
    EXPECT_GT (differingPixels (hidden, shown, { 150, 900, 240, 240 }), 1000);
}

// Each change is painted by recomposing only the slots and shadows it touched: after every step
// the picture equals that of a painter that composes everything anew, and it differs from the
// step before only inside the area the painter asked to repaint.
TEST_F (BoardPainterTest, PartialRepaintsMatchAFreshPaintAndStayInTheChangedArea)
{
    // A footswitch and a lamp per pedal, in its slot while on the board, hidden off it; the
    // lamp's shadow reaches into the slot on the left.
    std::array<std::array<juce::Component, 2>, board::numPedals> controls;

    // Moves the units and their controls to where the model has the pedals. For a slot with its
    // left edge at 520, the body starts at 548, the footswitch at 702 and the lamp at 510.
    const auto placeUnits = [&]
    {
        for (int pedal = 0; pedal < board::numPedals; ++pedal)
        {
            const auto slot = model.slotOfPedal (pedal);
            // A pedal off the board has slot -1. It borrows the position of slot 0, which keeps
            // the index valid, and its controls are hidden below.
            const auto left = board::slotLeftEdges[(size_t) std::max (slot, 0)];
            pedalUnits[(size_t) pedal].designBounds = { left + 28, 394, 421, 746 };
            controls[(size_t) pedal][0].setBounds (left + 182, 964, 114, 114);
            controls[(size_t) pedal][1].setBounds (left - 10, 560, 60, 60);

            const auto dragged = pedal == model.dragPedal && model.isDraggingPedal;

            for (auto& control : controls[(size_t) pedal])
                control.setVisible (slot >= 0 && !dragged);

            pedalUnits[(size_t) pedal].shadowedControls = { &controls[(size_t) pedal][0],
                                                            &controls[(size_t) pedal][1] };
        }
    };

    // A grey page beneath, so that shadows over empty slots show.
    auto pictures = painter.getPictures();
    pictures.pageUnderlay = juce::Image (juce::Image::RGB, 2000, 1348, false);
    pictures.pageUnderlay.clear (pictures.pageUnderlay.getBounds(), juce::Colours::grey);
    painter.setPictures (pictures);
    frame.currentPage = 0;
    juce::Image previous;

    const auto step = [&] (const char* what)
    {
        placeUnits();
        // The changed area has to be asked for before render, because painting brings the painter
        // up to date with the frame. The first step has no earlier picture and so nothing to
        // compare.
        const auto changed = previous.isValid() ? painter.changedArea (frame) : juce::RectangleList<int>();
        const auto image = render (0);

        BoardPainter fresh;
        fresh.setPictures (pictures);
        // render paints with the fixture's painter, so the fresh one is swapped in for the
        // reference picture. The second swap brings back the painter with its kept state, which
        // the next step depends on.
        std::swap (fresh, painter);
        const auto reference = render (0);
        std::swap (fresh, painter);
        EXPECT_EQ (differingPixels (image, reference, image.getBounds()), 0) << what;

        if (previous.isValid())
        {
            // What remains after taking the changed area out of the whole picture must equal the
            // previous step, pixel for pixel.
            auto outside = juce::RectangleList<int> (image.getBounds());
            outside.subtract (changed);

            for (const auto& area : outside)
                EXPECT_EQ (differingPixels (previous, image, area), 0) << what << " outside " << area.toString();
        }

        previous = image;
    };

    // The steps build on each other: each changes a little of the state left by the one before, so
    // their order decides which partial repaint is tested.
    model.boardSlots = { 0, 1, -1, 3 };
    step ("three pedals");
    model.hoverSlot = 0;
    model.hoverHandle = board::handleRemove;
    step ("a handle hovered");
    model.hoverSlot = 2;
    model.hoverHandle = board::handleBody;
    step ("the empty slot hovered");
    // -1 in both fields means that nothing is hovered.
    model.hoverSlot = model.hoverHandle = -1;
    model.dragPedal = 1;
    model.dragX = 520;
    step ("a drag pending");
    model.isDraggingPedal = true;
    step ("the drag started");
    model.dragX = 560;
    step ("the pedal moved");
    model.dragX = 800;
    // Pedal 1 moves from slot 1 to slot 2, so one slot empties and another fills in a single step.
    model.boardSlots = { 0, -1, 1, 3 };
    step ("the pedal moved over the empty slot");
    model.dragX = 1510;
    // Pedals 1 and 3 trade places, which changes two occupied slots at once.
    model.boardSlots = { 0, -1, 3, 1 };
    step ("the pedal at the far end");
    model.dragPedal = -1;
    model.isDraggingPedal = false;
    step ("released");
    model.boardSlots = { 0, 5, 3, 1 };
    step ("a pedal added");
    model.boardSlots = { -1, 5, 3, 1 };
    step ("a pedal removed");
    // With no previous picture, changedArea and the check outside it are skipped, and the
    // comparison with the fresh painter remains.
    frame.mapping = { 0.5f, 10, 20 };
    previous = {}; // a new size repaints the whole editor
    step ("another size");
}
