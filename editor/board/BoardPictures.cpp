/*
 * Turns decoded sheets into the picture set the painter draws from. Each faceplate becomes an ARGB
 * image of its own, and the first sheet also yields a background with holes where its pedals were.
 * A missing sheet leaves the pictures cut from it null instead of failing.
 */
#include "editor/board/BoardPictures.h"

#include "BinaryData.h"

namespace board
{
namespace
{
juce::Image copyOf (const juce::Image& sheet, int sheetX)
{
    const juce::Rectangle<int> area (sheetX, sheetPedalTop, slotWidth, slotDrawHeight);

    // A sheet too small to hold the whole rectangle is treated like a missing one, so no partly
    // filled faceplate comes out.
    if (sheet.isNull() || !sheet.getBounds().contains (area))
        return {};

    // A clipped image shares pixels with its sheet; createCopy detaches it.
    return sheet.getClippedImage (area).createCopy().convertedToFormat (juce::Image::ARGB);
}

juce::Image decode (const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}
} // namespace

BoardPainter::Pictures makeBoardPictures (const juce::Image& pedalSheet,
                                          const juce::Image& brenmorSheet,
                                          const juce::Image& swoleFaceplate,
                                          const juce::Image& fxSheet)
{
    BoardPainter::Pictures pictures;
    pictures.pedalSheet = pedalSheet;
    pictures.fxSheet = fxSheet;

    for (int pedal = 0; pedal < 4; ++pedal)
        pictures.pedalFaceplates[(size_t) pedal] = copyOf (pedalSheet, slotLeftEdges[(size_t) pedal]);

    pictures.pedalFaceplates[4] = copyOf (brenmorSheet, slotLeftEdges[0]);
    pictures.pedalFaceplates[5] = copyOf (brenmorSheet, slotLeftEdges[1]);
    pictures.pedalFaceplates[6] =
        swoleFaceplate.isValid() ? swoleFaceplate.convertedToFormat (juce::Image::ARGB) : juce::Image();

    if (pedalSheet.isValid())
    {
        // Image assignment shares pixels, so without the copy the clearing would also punch holes
        // into pictures.pedalSheet. ARGB is needed because the cleared rectangles have to be
        // transparent.
        auto cleared = pedalSheet.createCopy().convertedToFormat (juce::Image::ARGB);

        for (const auto left : slotLeftEdges)
            cleared.clear ({ left, sheetPedalTop, slotWidth, slotDrawHeight });

        pictures.boardBackground = cleared;
    }

    return pictures;
}

BoardPainter::Pictures loadEmbeddedBoardPictures()
{
    return makeBoardPictures (decode (BinaryData::morvakpedals_png, BinaryData::morvakpedals_pngSize),
                              decode (BinaryData::brenmorpedals_png, BinaryData::brenmorpedals_pngSize),
                              decode (BinaryData::swolepedal_png, BinaryData::swolepedal_pngSize),
                              decode (BinaryData::morvakfx_png, BinaryData::morvakfx_pngSize));
}
} // namespace board
