/*
 * Draws one frame of a vertical strip at a given size, keeping the scaled result for the next
 * paint. draw checks its arguments and chooses between scaling directly and the kept copy; frame
 * fills the copies one index at a time.
 */
#include "editor/controls/ScaledFilmStrip.h"

namespace
{
void drawScaled (juce::Graphics& g, const juce::Image& strip, int frameCount, int index, juce::Rectangle<int> area)
{
    // Rows left over by the division are not shown: 1000 rows in 129 frames give 7 rows each and
    // leave 97.
    const int stripFrameHeight = strip.getHeight() / frameCount;
    g.drawImage (strip,
                 area.getX(),
                 area.getY(),
                 area.getWidth(),
                 area.getHeight(),
                 0,
                 index * stripFrameHeight,
                 strip.getWidth(),
                 stripFrameHeight,
                 false);
}
} // namespace

void ScaledFilmStrip::draw (
    juce::Graphics& g, const juce::Image& strip, int frameCount, int index, juce::Rectangle<int> area)
{
    if (!strip.isValid() || frameCount <= 0 || index < 0 || index >= frameCount || area.isEmpty())
        return;

    // On a display scaled by 2, a copy made at logical size would have too few pixels and look
    // blurred.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
        drawScaled (g, strip, frameCount, index, area);
    else
        g.drawImageAt (frame (strip, frameCount, index, area.getWidth(), area.getHeight()), area.getX(), area.getY());
}

const juce::Image& ScaledFilmStrip::frame (const juce::Image& strip, int frameCount, int index, int width, int height)
{
    // Copies of a juce::Image share their pixel data, so the pointer identifies the strip. Holding
    // source keeps that data alive, so its address cannot be reused by another strip.
    if (strip.getPixelData() != source.getPixelData() || frameCount != frames || width != frameWidth
        || height != frameHeight)
    {
        source = strip;
        frames = frameCount;
        frameWidth = width;
        frameHeight = height;
        scaledFrames.assign (static_cast<size_t> (frameCount), juce::Image());
    }

    auto& scaled = scaledFrames[static_cast<size_t> (index)];
    if (!scaled.isValid())
    {
        scaled = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (scaled);
        drawScaled (g, strip, frameCount, index, { 0, 0, width, height });
    }
    return scaled;
}
