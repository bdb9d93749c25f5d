/*
 * Draws the part of a picture that the clip touches as strips of a fixed grid, one row of tiles at
 * a time, or as a single draw when the context is scaled.
 */
#include "editor/skin/TiledPictureDraw.h"

namespace tiled_picture_draw
{
namespace
{
constexpr int tileSize = 128;
}

void draw (juce::Graphics& g, const juce::Image& picture, int x, int y)
{
    if (!picture.isValid())
        return;
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        g.drawImageAt (picture, x, y);
        return;
    }

    const juce::Point<int> origin (x, y);
    const auto visible = g.getClipBounds().getIntersection (picture.getBounds() + origin) - origin;
    if (visible.isEmpty())
        return;

    // Neighbouring tiles in a row that the clip reaches are drawn as one, so a repaint of the
    // whole picture stays a handful of draws.
    const auto drawPart = [&] (juce::Rectangle<int> part)
    {
        if (!part.isEmpty())
            g.drawImageAt (picture.getClippedImage (part), x + part.getX(), y + part.getY());
    };
    // Rounds down to the grid, which starts at the picture's corner: a visible part from 300 to
    // 600 starts at 256 and gives 300-384, 384-512 and 512-600.
    const int firstColumn = visible.getX() / tileSize * tileSize;
    for (int top = visible.getY() / tileSize * tileSize; top < visible.getBottom(); top += tileSize)
    {
        juce::Rectangle<int> run;
        for (int left = firstColumn; left < visible.getRight(); left += tileSize)
        {
            const auto tile = juce::Rectangle<int> (left, top, tileSize, tileSize).getIntersection (visible);
            if (g.clipRegionIntersects (tile + origin))
                run = run.isEmpty() ? tile : run.getUnion (tile);
            else
            {
                drawPart (run);
                run = {};
            }
        }
        // A run that reaches the row's end has no missed tile after it to draw it.
        drawPart (run);
    }
}
} // namespace tiled_picture_draw
