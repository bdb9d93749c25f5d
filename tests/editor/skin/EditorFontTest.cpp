/*
 * Tests the editor's choice of font in two steps: fixed lists of family names pin the order of
 * preference on any machine, then the family picked on this machine is looked up among the
 * installed ones and used to draw into an image.
 */
#include "editor/skin/EditorFont.h"

#include <gtest/gtest.h>

namespace
{
TEST (EditorFont, PrefersArialThenLiberationSansThenTheDefaultSansSerif)
{
    EXPECT_EQ (editor_font::chooseFamily ({ "DejaVu Sans", "Liberation Sans", "Arial" }), "Arial");
    EXPECT_EQ (editor_font::chooseFamily ({ "DejaVu Sans", "Liberation Sans" }), "Liberation Sans");
    EXPECT_EQ (editor_font::chooseFamily ({ "DejaVu Sans" }), juce::Font::getDefaultSansSerifFontName());
}

TEST (EditorFont, TheChosenFamilyDrawsVisibleText)
{
    const auto family = editor_font::familyName();
    // The default name is JUCE's placeholder for a sans serif face, not an installed family, so
    // the list of typefaces need not contain it.
    if (family != juce::Font::getDefaultSansSerifFontName())
    {
        EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (family));
    }

    juce::Image image (juce::Image::ARGB, 120, 40, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (editor_font::font (24.0f));
        g.drawText ("Corvel Mini", image.getBounds(), juce::Justification::centred, false);
    }

    int litPixels = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            litPixels += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
    EXPECT_GT (litPixels, 50) << "family " << family;
}
} // namespace
