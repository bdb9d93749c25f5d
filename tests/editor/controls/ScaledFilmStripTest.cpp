/*
 * Compares FilmStripImageComponent with a reference that draws the strip directly through the same
 * scaling. Each case renders both over the same gradient and allows a difference of one level per
 * channel. The cases vary component size, display scale, frame and blend, and each paints twice to
 * cover both making and reusing the scaled frames.
 */
#include "editor/controls/FilmStripImageComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// Frames kept scaled to the component must paint what scaling the strip on every paint did.

namespace
{
// A strip whose frames hold fine, partly transparent detail, so that resampling shows.
juce::Image makeDetailedStrip (int frameWidth, int frameHeight, int frames)
{
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * frames, true);
    // The fixed seed gives the same strip on every run, so a failure can be repeated. The random
    // bits fill alpha as well as colour.
    juce::Random random (42);
    for (int y = 0; y < strip.getHeight(); ++y)
        for (int x = 0; x < frameWidth; ++x)
            strip.setPixelAt (x, y, juce::Colour (static_cast<juce::uint32> (random.nextInt())));
    return strip;
}

// An opaque gradient lets an error in a frame's transparency show up as a wrong colour, and an
// error in place as a shift.
juce::Image background (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colours::darkred,
                                             0.0f,
                                             0.0f,
                                             juce::Colours::navy,
                                             static_cast<float> (width),
                                             static_cast<float> (height),
                                             false));
    g.fillAll();
    return image;
}

// The worst single channel counts, so one bad pixel is not averaged away. Both images must have
// the same size, since a sets the loop limits.
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = std::max ({ largest,
                                  std::abs (p.getRed() - q.getRed()),
                                  std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()),
                                  std::abs (p.getAlpha() - q.getAlpha()) });
        }
    return largest;
}

struct Case
{
    int width, height; // the component's size
    float scale;       // device pixels per component pixel
    int frame;
    float blend;
};
} // namespace

TEST (ScaledFilmStrip, PaintsTheSamePixelsAsScalingTheStripEachTime)
{
    constexpr int frameWidth = 40, frameHeight = 30, frames = 5;
    const auto strip = makeDetailedStrip (frameWidth, frameHeight, frames);

    // Covers shrinking, the frame's own size, enlarging and a changed aspect ratio. Frame 4 is the
    // last of five, so its blend of 0.5 must have no effect.
    const Case cases[] = { { 17, 13, 1.0f, 2, 0.0f }, { 17, 13, 1.0f, 1, 0.37f }, { 40, 30, 1.0f, 4, 0.5f },
                           { 93, 71, 1.0f, 0, 0.8f }, { 23, 29, 1.0f, 3, 0.0f },  { 17, 13, 2.0f, 2, 0.37f },
                           { 17, 13, 1.5f, 0, 0.0f } };
    for (const auto& c : cases)
    {
        // A new component for each case, so that no scaled frame is left from the case before.
        FilmStripImageComponent meter;
        meter.setImage (strip, frames);
        meter.setBounds (0, 0, c.width, c.height);
        meter.frameIndex = c.frame;
        meter.blend = c.blend;

        // Rounded up so that a partly covered last pixel fits: 17 * 1.5 = 25.5 needs 26 pixels.
        const int deviceWidth = static_cast<int> (std::ceil (c.width * c.scale));
        const int deviceHeight = static_cast<int> (std::ceil (c.height * c.scale));
        auto expected = background (deviceWidth, deviceHeight);
        {
            juce::Graphics g (expected);
            g.addTransform (juce::AffineTransform::scale (c.scale));
            const auto drawFrame = [&] (int frame)
            { g.drawImage (strip, 0, 0, c.width, c.height, 0, frame * frameHeight, frameWidth, frameHeight, false); };
            drawFrame (c.frame);
            // The next frame goes over the fully drawn current one, with the blend as its opacity.
            if (c.blend > 0.0f && c.frame + 1 < frames)
            {
                g.setOpacity (c.blend);
                drawFrame (c.frame + 1);
            }
        }

        // Twice, so that the second paint comes from the frames kept by the first.
        for (int paint = 0; paint < 2; ++paint)
        {
            // Each paint needs a new background, because translucent frames drawn twice on one
            // image would add up.
            auto drawn = background (deviceWidth, deviceHeight);
            juce::Graphics g (drawn);
            g.addTransform (juce::AffineTransform::scale (c.scale));
            meter.paint (g);
            EXPECT_LE (largestDifference (drawn, expected), 1)
                << c.width << " x " << c.height << " at scale " << c.scale << ", frame " << c.frame << ", blend "
                << c.blend << ", paint " << paint;
        }
    }
}
