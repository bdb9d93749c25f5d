/*
 * Paints a vertical fader back to front: a soft dark halo, the track, the tick marks, the cap's
 * shadow and finally the cap with its grooves and centre line. Later shapes cover earlier ones, so
 * the order of the blocks matters. Sizes mostly follow the slider's width and height, and p alone
 * moves the cap.
 */
#include "editor/board/FaderLookAndFeel.h"

// The limits, the style and the slider itself are ignored, so a horizontal slider would be drawn
// upright as well.
void FaderLookAndFeel::drawLinearSlider (juce::Graphics& g,
                                         int xi,
                                         int yi,
                                         int widthi,
                                         int heighti,
                                         float p,
                                         float,
                                         float,
                                         juce::Slider::SliderStyle,
                                         juce::Slider&)
{
    const auto x = (float) xi, y = (float) yi, width = (float) widthi, height = (float) heighti;
    const auto cx = x + width / 2.0f;
    // A width of 40 gives a track of 6.8; below about 17.6 the minimum of 3 applies and keeps the
    // track visible.
    const auto tw = std::max (0.17f * width, 3.0f);
    const auto tl = cx - tw / 2.0f;

    // Four faint layers grow 1.1 to 4.4 pixels beyond the track. They overlap most near it, which
    // makes the halo fade outwards.
    for (int n = 4; n >= 1; --n)
    {
        const auto m = 1.1f * (float) n;
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 26));
        g.fillRoundedRectangle (tl - m, y - m, tw + 2.0f * m, height + 2.0f * m, tw / 2.0f + m);
    }

    juce::ColourGradient track (juce::Colour (0xff000000), 0.0f, y, juce::Colour (0xff1b1b1f), 0.0f, y + height, false);
    track.addColour (0.5, juce::Colour (0xff0a0a0c));
    g.setGradientFill (track);
    g.fillRoundedRectangle (tl, y, tw, height, tw / 2.0f);

    g.setColour (juce::Colour (0x38ffffff));
    g.drawLine (tl + 0.5f, y + tw / 2.0f, tl + 0.5f, y + height - tw / 2.0f, 1.0f);
    g.setColour (juce::Colour (0x14ffffff));
    g.drawLine (tl + tw - 0.5f, y + tw / 2.0f, tl + tw - 0.5f, y + height - tw / 2.0f, 1.0f);

    struct Tick
    {
        float fraction, halfLength;
        int alpha;
    };

    for (const auto& tick : { Tick { 0.0f, 0.44f, 70 },
                              Tick { 0.25f, 0.34f, 45 },
                              Tick { 0.5f, 0.52f, 130 },
                              Tick { 0.75f, 0.34f, 45 },
                              Tick { 1.0f, 0.44f, 70 } })
    {
        const auto ty = y + tick.fraction * height - 0.5f;
        const auto length = tick.halfLength * width;
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) tick.alpha));
        // Each tick is two pieces with a gap around the track. At width 40 the middle tick reaches
        // 20.8 from the centre and its gap 5.1, leaving 15.7 per side.
        g.fillRect (juce::Rectangle<float> (cx - length, ty, length - 0.75f * tw, 1.0f));
        g.fillRect (juce::Rectangle<float> (cx + 0.75f * tw, ty, length - 0.75f * tw, 1.0f));
    }

    const auto ch = std::max (0.085f * height, 8.0f);
    // The cap is wider than the slider's area and sticks out by 9 per cent of the width on either
    // side.
    const auto cw = 1.18f * width;
    const auto cl = cx - cw / 2.0f;
    // p is the cap's centre, so with p at the top of the track half the cap lies above it.
    const auto ct = p - ch / 2.0f;
    const auto r = 0.22f * ch;

    for (int n = 5; n >= 1; --n)
    {
        const auto fn = (float) n;
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 33));
        // The shadow falls downwards: for n = 5 its top is 3.75 pixels lower than the cap's, its
        // bottom 6.25 lower, and it is 3 wider on each side.
        g.fillRoundedRectangle (cl - 0.6f * fn, ct + 0.75f * fn, cw + 1.2f * fn, ch + 0.5f * fn, r + 0.4f * fn);
    }

    juce::ColourGradient cap (juce::Colour (0xfff6f6f8), 0.0f, ct, juce::Colour (0xff4c4d51), 0.0f, ct + ch, false);
    cap.addColour (0.18, juce::Colour (0xffcfd0d4));
    cap.addColour (0.46, juce::Colour (0xff8e8f95));
    cap.addColour (0.56, juce::Colour (0xff6d6e73));
    g.setGradientFill (cap);
    g.fillRoundedRectangle (cl, ct, cw, ch, r);

    g.setColour (juce::Colour (0x30000000));

    for (int i = 1; i <= 3; ++i)
    {
        // Grooves lie in pairs around p; a cap 20 high has them 2, 4 and 6 pixels above and below.
        const auto offset = 0.1f * (float) i * ch;
        g.fillRect (juce::Rectangle<float> (cl + 0.1f * cw, p - offset, 0.8f * cw, 0.8f));
        g.fillRect (juce::Rectangle<float> (cl + 0.1f * cw, p + offset, 0.8f * cw, 0.8f));
    }

    g.setColour (juce::Colour (0xe60e0e10));
    // The dark line straddles p and marks the exact value; the light line beneath it makes it look
    // engraved.
    g.fillRect (juce::Rectangle<float> (cl + 0.06f * cw, p - 1.0f, 0.88f * cw, 2.0f));
    g.setColour (juce::Colour (0x40ffffff));
    g.fillRect (juce::Rectangle<float> (cl + 0.06f * cw, p + 1.0f, 0.88f * cw, 0.7f));

    g.setColour (juce::Colour (0x90000000));
    g.drawRoundedRectangle (cl, ct, cw, ch, r, 1.0f);
}
