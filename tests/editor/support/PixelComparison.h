#pragma once

#include <juce_graphics/juce_graphics.h>

// Pictures for tests that compare our drawing with the framework's, pixel by pixel.
namespace pixel_comparison
{
// The number of pixels within `area` whose colours differ.
inline int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    const juce::Image::BitmapData pixelsA (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixelsB (b, juce::Image::BitmapData::readOnly);
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += pixelsA.getPixelColour (x, y) != pixelsB.getPixelColour (x, y) ? 1 : 0;
    return count;
}

// The same over the whole of two images of one size.
inline int differingPixels (const juce::Image& a, const juce::Image& b)
{
    return differingPixels (a, b, a.getBounds());
}

// An opaque picture of random colours: any misplaced pixel shows.
inline juce::Image opaqueNoise (int width, int height, int seed)
{
    juce::Image picture (juce::Image::RGB, width, height, false);
    juce::Random random (seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));
    return picture;
}
} // namespace pixel_comparison
