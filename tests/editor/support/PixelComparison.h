#pragma once

#include <juce_graphics/juce_graphics.h>

// Pictures for tests that compare our drawing with the framework's, pixel by pixel.
namespace pixel_comparison
{
// The number of pixels whose colours differ; images of one size.
inline int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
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
