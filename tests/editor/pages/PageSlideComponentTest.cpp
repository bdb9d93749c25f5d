/*
 * Tests the slide component alone, with plain coloured pictures in place of pages and times passed
 * in by hand, so no clock or message loop takes part. A slide starts with an old picture, a new
 * one, a direction and a start time; advance then derives the progress from the given time and
 * returns false once the slide is over. Where the new picture lies is read from the pixels of a
 * painted snapshot, by its blue channel.
 */
#include "editor/pages/PageSlideComponent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The image is created without clearing its memory, which is fine only because clear then writes
// the whole area.
juce::Image filled (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}

// The x (or y) where the new page's picture begins in a paint of the slide.
int edgeOfNewPage (PageSlideComponent& slide, bool horizontal)
{
    // Painted at scale 1, so a pixel index equals a component coordinate and can be compared with
    // the slide's bounds.
    const auto image = slide.createComponentSnapshot (slide.getLocalBounds(), true, 1.0f);
    const int length = horizontal ? image.getWidth() : image.getHeight();
    for (int i = 0; i < length; ++i)
    {
        const auto c =
            horizontal ? image.getPixelAt (i, image.getHeight() / 2) : image.getPixelAt (image.getWidth() / 2, i);
        if (c.getBlue() > 128)
            return i;
    }
    // No blue pixel was found: the full length means the new page lies wholly outside.
    return length;
}

// Counts the columns to the right of the new page: 0 when it touches the right side, the full
// width when it is not in the picture.
int edgeFromRight (PageSlideComponent& slide)
{
    const auto image = slide.createComponentSnapshot (slide.getLocalBounds(), true, 1.0f);
    for (int i = image.getWidth() - 1; i >= 0; --i)
        if (image.getPixelAt (i, image.getHeight() / 2).getBlue() > 128)
            return image.getWidth() - 1 - i;
    return image.getWidth();
}
} // namespace

TEST (PageSlide, DirectionsByPage)
{
    struct Case
    {
        int page, dirX, dirY;
    };
    for (const auto& c : { Case { 0, -1, 0 }, Case { 1, 0, -1 }, Case { 2, 1, 0 } })
    {
        const auto d = PageSlideComponent::directionForPage (c.page);
        EXPECT_EQ (d.dirX, c.dirX) << c.page;
        EXPECT_EQ (d.dirY, c.dirY) << c.page;
    }
}

TEST (PageSlide, QuarticEaseOut)
{
    EXPECT_FLOAT_EQ (PageSlideComponent::remainingOffset (0.0f), 1.0f);
    // The offset is (1 - progress) to the fourth power: 0.5 gives 0.0625, so half the time covers
    // fifteen sixteenths of the way.
    EXPECT_FLOAT_EQ (PageSlideComponent::remainingOffset (0.5f), 0.0625f);
    EXPECT_FLOAT_EQ (PageSlideComponent::remainingOffset (1.0f), 0.0f);
}

TEST (PageSlide, RunsThreeHundredMillisecondsThenFinishes)
{
    PageSlideComponent slide;
    slide.setBounds (0, 0, 400, 100);
    // With a start at 1000 and a length of 300 ms, 1150 is progress 0.5 and 1300 is the end.
    slide.start (filled (juce::Colours::red, 400, 100), filled (juce::Colours::blue, 400, 100), { 1, 0 }, 1000.0);
    EXPECT_TRUE (slide.isVisible());

    EXPECT_TRUE (slide.advance (990.0));
    EXPECT_FLOAT_EQ (slide.progress, 0.0f) << "a time before the start counts as the start";
    EXPECT_TRUE (slide.advance (1150.0));
    EXPECT_FLOAT_EQ (slide.progress, 0.5f);
    EXPECT_TRUE (slide.advance (1299.0));
    EXPECT_TRUE (slide.isVisible());

    EXPECT_FALSE (slide.advance (1300.0));
    EXPECT_FLOAT_EQ (slide.progress, 1.0f);
    EXPECT_FALSE (slide.isVisible());
    // Both pictures are let go at the end, so no page-sized images are held between slides.
    EXPECT_TRUE (slide.oldSnapshot.isNull());
    EXPECT_TRUE (slide.newSnapshot.isNull());
}

TEST (PageSlide, TheNewPageEntersFromItsSide)
{
    PageSlideComponent slide;
    slide.setBounds (0, 0, 400, 200);
    const auto oldPage = filled (juce::Colours::red, 400, 200);
    const auto newPage = filled (juce::Colours::blue, 400, 200);

    // From the right (effects): at half time the new page has covered 1 - 1/16 of the width.
    slide.start (oldPage, newPage, PageSlideComponent::directionForPage (2), 0.0);
    slide.advance (150.0);
    // 400 * 0.0625 puts the left edge of the new page at x 25; the tolerance allows for a blended
    // edge pixel.
    EXPECT_NEAR (edgeOfNewPage (slide, true), 400 * 0.0625, 1.5);
    // An earlier time moves the slide back: the position follows from the time given, not from the
    // calls before.
    slide.advance (0.0);
    EXPECT_EQ (edgeOfNewPage (slide, true), 400) << "at the start the new page lies outside";

    // From the left (pedal board): the new page's right edge is short of the right side.
    slide.start (oldPage, newPage, PageSlideComponent::directionForPage (0), 0.0);
    slide.advance (150.0);
    EXPECT_NEAR (edgeFromRight (slide), 400 * 0.0625, 1.5);
    EXPECT_EQ (edgeOfNewPage (slide, true), 0);

    // From the top (amplifier): the new page's bottom edge comes down.
    slide.start (oldPage, newPage, PageSlideComponent::directionForPage (1), 0.0);
    slide.advance (150.0);
    EXPECT_EQ (edgeOfNewPage (slide, false), 0);
    const auto image = slide.createComponentSnapshot (slide.getLocalBounds(), true, 1.0f);
    // 200 * 0.0625 is 12.5, so the bottom edge stands at 187.5 and rows 185 and 190 lie on either
    // side of it.
    EXPECT_GT (image.getPixelAt (200, 185).getBlue(), 128);
    EXPECT_GT (image.getPixelAt (200, 190).getRed(), 128) << "the old page still shows below";
}

TEST (PageSlide, SnapshotsOfAnotherScaleStillFillTheArea)
{
    PageSlideComponent slide;
    slide.setBounds (0, 0, 400, 200);
    slide.start (filled (juce::Colours::red, 100, 50), filled (juce::Colours::blue, 800, 400), { 1, 0 }, 0.0);
    // One millisecond before the end the offset is (1/300) to the fourth power, far below a pixel,
    // yet the pictures are still there to paint; at 300 they would be gone.
    slide.advance (299.0);
    const auto image = slide.createComponentSnapshot (slide.getLocalBounds(), true, 1.0f);
    EXPECT_GT (image.getPixelAt (10, 100).getBlue(), 128);
    EXPECT_GT (image.getPixelAt (399, 199).getBlue(), 128);
}

TEST (PageSlide, ASecondStartCutsTheFirst)
{
    PageSlideComponent slide;
    slide.setBounds (0, 0, 400, 200);
    slide.start (filled (juce::Colours::red, 400, 200), filled (juce::Colours::blue, 400, 200), { 1, 0 }, 0.0);
    slide.advance (100.0);
    slide.finish();
    EXPECT_FALSE (slide.isVisible());
    slide.start (filled (juce::Colours::green, 400, 200), filled (juce::Colours::blue, 400, 200), { -1, 0 }, 100.0);
    EXPECT_FLOAT_EQ (slide.progress, 0.0f);
    // The second slide began at 100, so it still runs at 399, well past the 300 at which the first
    // would have ended.
    EXPECT_TRUE (slide.advance (399.0));
    EXPECT_FALSE (slide.advance (400.0));
}
