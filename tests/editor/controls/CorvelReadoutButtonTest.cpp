/*
 * Paints the button off screen and judges its look from pixel alphas, for the selected, hovered,
 * dimmed and disabled states. paintedFace measures fill and text, and composite works out the
 * alpha that text over the fill should reach.
 */
#include "editor/controls/CorvelReadoutButton.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
struct Face
{
    int fillAlpha;
    int strongestTextAlpha;
    int textHeight;
};

// Paints the button on a transparent image and reads the fill beside the text, the most opaque
// pixel of the text and the height of the rows the text covers.
Face paintedFace (CorvelReadoutButton& button, bool overButton)
{
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    {
        juce::Graphics g (image);
        button.paintButton (g, overButton, false);
    }

    // Column 8 lies left of the text area scanned below, which starts at column 20.
    const int fill = image.getPixelAt (8, button.getHeight() / 2).getAlpha();
    int strongest = 0;
    int top = button.getHeight();
    int bottom = -1;

    for (int y = 2; y < button.getHeight() - 2; ++y)
        for (int x = 20; x < button.getWidth() - 20; ++x)
        {
            const int alpha = image.getPixelAt (x, y).getAlpha();
            strongest = std::max (strongest, alpha);
            // A margin of 20 over the fill keeps faint glyph edges out of the height.
            if (alpha > fill + 20)
            {
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
        }

    // With no text found, top is still the height and bottom -1, so a 34 pixel button gives -34.
    return { fill, strongest, bottom - top + 1 };
}

// The text colour over the fill, where a glyph covers a pixel completely.
int composite (int textAlpha, int fillAlpha)
{
    // Source-over blending in whole numbers: 184 over 40 gives 184 + 40 * 71 / 255 = 195.
    return textAlpha + fillAlpha * (255 - textAlpha) / 255;
}

TEST (CorvelReadoutButton, TheSelectedButtonIsBrightAndTheOtherDimmed)
{
    CorvelReadoutButton stereo ("Stereo");
    CorvelReadoutButton mono ("Mono");
    stereo.setSize (116, 34);
    mono.setSize (116, 34);
    stereo.setToggleState (true, juce::dontSendNotification);

    const auto lit = paintedFace (stereo, false);
    EXPECT_NEAR (lit.fillAlpha, 0x28, 1);
    EXPECT_NEAR (lit.strongestTextAlpha, composite (184, 0x28), 2);

    const auto underMouse = paintedFace (stereo, true);
    EXPECT_NEAR (underMouse.fillAlpha, 0x60, 1);
    EXPECT_NEAR (underMouse.strongestTextAlpha, composite (242, 0x60), 2);

    const auto dimmed = paintedFace (mono, false);
    EXPECT_NEAR (dimmed.fillAlpha, 0x10, 1);
    EXPECT_NEAR (dimmed.strongestTextAlpha, composite (76, 0x10), 2);
    EXPECT_EQ (paintedFace (mono, true).fillAlpha, dimmed.fillAlpha)
        << "a dimmed button does not light up under the mouse";
    EXPECT_LT (dimmed.textHeight, lit.textHeight) << "the dimmed text is smaller";

    // Still toggled on and painted as hovered, so disabling has to win over both.
    stereo.setEnabled (false);
    EXPECT_NEAR (paintedFace (stereo, true).fillAlpha, 0x10, 1) << "a disabled button is dimmed";
}
} // namespace
