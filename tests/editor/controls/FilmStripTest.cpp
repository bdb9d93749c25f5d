/*
 * Checks which frame of a film strip is shown for a value or position, both as a calculated index
 * and as drawn pixels. The look-and-feel tests cover rotary sliders and the drawing without a
 * strip. The FilmStripImageComponent tests cover the split of a position into a frame and a blend,
 * and how the two are painted.
 */
#include "editor/controls/FilmStripImageComponent.h"
#include "editor/controls/FilmStripLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Film strips on small synthetic strips: frame i of a strip is filled with a grey level that
// names it, so a drawn pixel tells which frame was shown.

namespace
{
constexpr int frameWidth = 4;
constexpr int frameHeight = 3;

// Neighbouring frames lie two grey levels apart. Frame 128 already reaches full white, so a strip
// of more than 129 frames would repeat that colour and frameShownBy could not tell its last frames
// apart.
juce::Colour colourOfFrame (int frame)
{
    return juce::Colour::greyLevel (static_cast<float> (frame) / 255.0f * 2.0f);
}

juce::Image makeStrip (int frames)
{
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * frames, true);
    juce::Graphics g (strip);
    for (int frame = 0; frame < frames; ++frame)
    {
        g.setColour (colourOfFrame (frame));
        g.fillRect (0, frame * frameHeight, frameWidth, frameHeight);
    }
    return strip;
}

// Matches the centre pixel exactly, away from edges where scaling could mix frames. Returns -1
// when the pixel is no pure frame colour, for example when nothing was drawn.
int frameShownBy (const juce::Image& drawn, int frames)
{
    const auto pixel = drawn.getPixelAt (drawn.getWidth() / 2, drawn.getHeight() / 2);
    for (int frame = 0; frame < frames; ++frame)
        if (pixel == colourOfFrame (frame))
            return frame;
    return -1;
}

// The value and sliderPos are given separately, so a case can make them disagree and show which
// one the rule follows.
struct FrameCase
{
    const char* what;
    int frames;
    double minimum, maximum, interval, value;
    float sliderPos;
    int expectedFrame;
};

class FilmStripFrameRule : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P (FilmStripFrameRule, ShowsTheFrameOfTheValue)
{
    const auto& c = GetParam();
    EXPECT_EQ (FilmStripLookAndFeel::frameFor (c.frames, c.minimum, c.maximum, c.interval, c.value, c.sliderPos),
               c.expectedFrame);

    // The same through drawing: a slider with that range and value, drawn by the look.
    FilmStripLookAndFeel look;
    look.setFilmStrip (makeStrip (c.frames), c.frames);
    juce::Slider slider;
    slider.setRange (c.minimum, c.maximum, c.interval);
    slider.setValue (c.value, juce::dontSendNotification);

    juce::Image drawn (juce::Image::ARGB, 8, 6, true);
    juce::Graphics g (drawn);
    look.drawRotarySlider (g, 0, 0, 8, 6, c.sliderPos, 0.0f, 1.0f, slider);
    EXPECT_EQ (frameShownBy (drawn, c.frames), c.expectedFrame);
}

const float notANumber = std::numeric_limits<float>::quiet_NaN();

// With as many steps as frames the value decides: 9 in 1 to 9 shows frame 8 although the position
// says 0.1. Otherwise the position is spread over the frames and rounded: 1/3 of 128 is 42.67, so
// frame 43, and 0.25 of 2 is 0.5, so frame 1. Positions outside 0 to 1 stop at the first or last
// frame, and NaN gives frame 0.
INSTANTIATE_TEST_SUITE_P (Cases,
                          FilmStripFrameRule,
                          ::testing::Values (FrameCase { "profile 1 on 9 frames", 9, 1, 9, 1, 1, 0.9f, 0 },
                                             FrameCase { "profile 9 on 9 frames", 9, 1, 9, 1, 9, 0.1f, 8 },
                                             FrameCase { "profile 5 on 9 frames", 9, 1, 9, 1, 5, 0.0f, 4 },
                                             FrameCase { "continuous middle", 129, 0, 1, 0, 0.5, 0.5f, 64 },
                                             FrameCase { "continuous end", 129, 0, 1, 0, 1, 1.0f, 128 },
                                             FrameCase { "below the range", 129, 0, 1, 0, 0, -0.2f, 0 },
                                             FrameCase { "above the range", 129, 0, 1, 0, 1, 1.5f, 128 },
                                             FrameCase { "NaN position", 129, 0, 1, 0, 0, notANumber, 0 },
                                             FrameCase {
                                                 "steps not matching frames", 129, 0, 3, 1, 1, 1.0f / 3.0f, 43 },
                                             FrameCase { "half a frame rounds up", 3, 0, 1, 0, 0.25, 0.25f, 1 }));

TEST (FilmStripLookAndFeel, WithoutAStripDrawsTheFrameworkKnob)
{
    FilmStripLookAndFeel look;
    EXPECT_FALSE (look.hasFilmStrip());
    juce::Slider slider;
    juce::Image drawn (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (drawn);
    look.drawRotarySlider (g, 0, 0, 40, 40, 0.5f, 0.0f, 5.0f, slider);

    // Any pixel that is not transparent will do, as the knob's exact look belongs to the
    // framework.
    bool anythingDrawn = false;
    for (int y = 0; y < 40 && !anythingDrawn; ++y)
        for (int x = 0; x < 40 && !anythingDrawn; ++x)
            anythingDrawn = drawn.getPixelAt (x, y).getAlpha() > 0;
    EXPECT_TRUE (anythingDrawn);
}

TEST (FilmStripImageComponent, SetPositionBlendsBetweenNeighbouringFrames)
{
    FilmStripImageComponent meter;
    meter.setImage (makeStrip (12), 12);

    // Twelve frames leave 11 gaps, so position 1 lands on frame 11 with nothing to blend.
    meter.setPosition (1.0f);
    EXPECT_EQ (meter.frameIndex, 11);
    EXPECT_EQ (meter.blend, 0.0f);

    // 0.5 * 11 = 5.5, which is frame 5 with half of frame 6 over it.
    meter.setPosition (0.5f);
    EXPECT_EQ (meter.frameIndex, 5);
    EXPECT_FLOAT_EQ (meter.blend, 0.5f);

    // 0.501 moves the blend by 0.011, less than the repaint threshold: nothing changes.
    meter.setPosition (0.501f);
    EXPECT_FLOAT_EQ (meter.blend, 0.5f);

    // 0.52 * 11 = 5.72, far enough from the kept 5.5 to be taken over.
    meter.setPosition (0.52f);
    EXPECT_EQ (meter.frameIndex, 5);
    EXPECT_NEAR (meter.blend, 0.72f, 1e-5f);

    // The first pass starts from frame 5, so falling back to frame 0 is a visible change there.
    for (const float outside : { -0.2f, notANumber })
    {
        meter.setPosition (outside);
        EXPECT_EQ (meter.frameIndex, 0);
        EXPECT_EQ (meter.blend, 0.0f);
    }
}

TEST (FilmStripImageComponent, OneFrameOrNoneNeverMoves)
{
    // A count of 0 is stored as 1, so there is no gap between frames for a position to move
    // through.
    for (const int frames : { 0, 1 })
    {
        FilmStripImageComponent meter;
        meter.setImage (makeStrip (1), frames);
        EXPECT_EQ (meter.frames, 1);
        meter.setPosition (0.8f);
        EXPECT_EQ (meter.frameIndex, 0);
        EXPECT_EQ (meter.blend, 0.0f);
    }
}

TEST (FilmStripImageComponent, PaintsTheShownFrameWithTheNextBlendedOver)
{
    // Two frames, black and white: a blend of one half paints mid grey.
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * 2, true);
    {
        juce::Graphics g (strip);
        g.setColour (juce::Colours::black);
        g.fillRect (0, 0, frameWidth, frameHeight);
        g.setColour (juce::Colours::white);
        g.fillRect (0, frameHeight, frameWidth, frameHeight);
    }

    FilmStripImageComponent meter;
    meter.setImage (strip, 2);
    meter.setBounds (0, 0, 8, 6);

    auto paintedGrey = [&meter]
    {
        juce::Image drawn (juce::Image::ARGB, 8, 6, true);
        juce::Graphics g (drawn);
        meter.paint (g);
        return static_cast<int> (drawn.getPixelAt (4, 3).getRed());
    };

    EXPECT_EQ (paintedGrey(), 0);
    // Sets the fields directly, so painting is tested apart from setPosition and its threshold.
    meter.blend = 0.5f;
    EXPECT_NEAR (paintedGrey(), 128, 2);
    // The blend is still 0.5 here, so full white shows that it is ignored on the last frame.
    meter.frameIndex = 1;
    EXPECT_EQ (paintedGrey(), 255); // the last frame has nothing to blend in
}

TEST (FilmStripImageComponent, WithoutAStripPaintsNothing)
{
    FilmStripImageComponent meter;
    meter.setBounds (0, 0, 8, 6);
    juce::Image drawn (juce::Image::ARGB, 8, 6, true);
    juce::Graphics g (drawn);
    meter.paint (g);
    // The image started transparent, so an alpha of 0 means the paint left this pixel alone.
    EXPECT_EQ (drawn.getPixelAt (4, 3).getAlpha(), 0);
}
} // namespace
