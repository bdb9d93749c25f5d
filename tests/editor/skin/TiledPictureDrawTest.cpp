/*
 * Renders each case twice into equal blank images, once with the tiled draw and once with a single
 * drawImageAt, and requires identical pixels. Transform, clip and hole are set up by the same code
 * for both, so a difference can come only from the draw call. The random picture makes a shifted
 * or skipped tile visible.
 */
#include "editor/skin/TiledPictureDraw.h"
#include "editor/support/PixelComparison.h"

#include <gtest/gtest.h>

// Drawing a picture tile by tile where the clip reaches must give the pixels of one draw, for any
// clip and position, and a scaled context must still get the whole picture.

namespace
{
// RectangleList::add keeps the list free of overlaps, so the meter areas spanning x 58 to 92 and
// 65 to 99 become disjoint pieces.
juce::RectangleList<int> areas (std::initializer_list<juce::Rectangle<int>> rectangles)
{
    juce::RectangleList<int> list;
    for (const auto& r : rectangles)
        list.add (r);
    return list;
}
} // namespace

TEST (TiledPictureDraw, GivesThePixelsOfOneDrawInAnyClip)
{
    const auto picture = pixel_comparison::opaqueNoise (700, 500, 5);
    struct Case
    {
        const char* name;
        juce::Point<int> at;
        juce::RectangleList<int> clip;
        juce::Rectangle<int> hole;
        float scale;
    };
    // The areas on tile edges straddle multiples of 128: columns 255 and 256, rows 383 and 384.
    const Case cases[] = {
        { "everything", { 0, 0 }, areas ({ { 0, 0, 760, 560 } }), {}, 1.0f },
        { "small areas far apart, like meters and lights",
          { 0, 0 },
          areas (
              { { 58, 0, 35, 96 }, { 65, 0, 35, 96 }, { 900, 0, 35, 96 }, { 234, 410, 83, 77 }, { 600, 450, 40, 40 } }),
          {},
          1.0f },
        { "a lit area cut out, as the glow is", { 0, 0 }, areas ({ { 0, 0, 760, 560 } }), { 65, 184, 450, 210 }, 1.0f },
        { "an odd position and areas on tile edges",
          { 13, 7 },
          areas ({ { 127, 127, 3, 3 }, { 255, 0, 2, 500 }, { 0, 383, 700, 2 } }),
          {},
          1.0f },
        { "areas partly outside the picture",
          { 40, 30 },
          areas ({ { 0, 0, 60, 60 }, { 700, 500, 60, 60 } }),
          {},
          1.0f },
        { "a scaled context", { 3, 2 }, areas ({ { 10, 10, 100, 80 }, { 200, 150, 90, 40 } }), {}, 2.0f },
    };

    for (const auto& c : cases)
    {
        const auto render = [&] (bool tiled)
        {
            juce::Image target (juce::Image::ARGB, 760, 560, true);
            juce::Graphics g (target);
            // The scale comes before the clip, so clip and position are in scaled units: at 2.0
            // the area { 10, 10, 100, 80 } covers 200 by 160 target pixels from (20, 20).
            g.addTransform (juce::AffineTransform::scale (c.scale));
            g.reduceClipRegion (c.clip);
            if (!c.hole.isEmpty())
                g.excludeClipRegion (c.hole);
            if (tiled)
                tiled_picture_draw::draw (g, picture, c.at.getX(), c.at.getY());
            else
                g.drawImageAt (picture, c.at.getX(), c.at.getY());
            return target;
        };
        EXPECT_EQ (pixel_comparison::differingPixels (render (true), render (false)), 0) << c.name;
    }
}
