#include "editor/support/EditorRig.h"
#include "editor/support/EditorTestAccess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

// Pixel truth: in a snapshot of the editor at the design size (scale 1), the rectangle of a knob
// shows exactly the film-strip frame that its parameter's value selects, drawn over whatever
// lies below the knob (with the profile LEDs, which lie over the profile knob, hidden).

namespace
{
struct StripFrameCase
{
    const char* parameterId;
    float plainValue;
    std::function<juce::Slider*(GRIMHALDEAudioProcessorEditor&)> knob;
    std::function<const juce::Image&(const SkinImages&)> strip;
    int frames;
    int expectedFrame;
};

int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            largest = std::max ({ largest,
                                  std::abs (p.getRed() - q.getRed()),
                                  std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()) });
        }
    return largest;
}

// The area below the knob with one frame of its strip drawn into it, as the editor would.
juce::Image expectedArea (const juce::Image& below, const juce::Image& strip, int frames, int frame)
{
    juce::Image expected = below.createCopy();
    juce::Graphics g (expected);
    const int frameHeight = strip.getHeight() / frames;
    g.drawImage (strip,
                 0,
                 0,
                 expected.getWidth(),
                 expected.getHeight(),
                 0,
                 frame * frameHeight,
                 strip.getWidth(),
                 frameHeight,
                 false);
    return expected;
}

juce::Slider* topInput (GRIMHALDEAudioProcessorEditor& e)
{
    return EditorTestAccess::topStrip (e).inputKnob.get();
}
juce::Slider* topOutput (GRIMHALDEAudioProcessorEditor& e)
{
    return EditorTestAccess::topStrip (e).outputKnob.get();
}
juce::Slider* amp (GRIMHALDEAudioProcessorEditor& e, size_t i)
{
    return EditorTestAccess::ampPage (e).ampKnobs[i].get();
}
const juce::Image& knob01 (const SkinImages& s)
{
    return s.knob01Strip;
}
const juce::Image& knob02 (const SkinImages& s)
{
    return s.knob02Strip;
}
const juce::Image& knob9 (const SkinImages& s)
{
    return s.knob9Strip;
}

const StripFrameCase stripFrameCases[] = {
    { "input", -24.0f, topInput, knob01, 129, 0 },
    { "input", 0.0f, topInput, knob01, 129, 64 },
    { "output", 24.0f, topOutput, knob01, 129, 128 },
    { "ampProfile", 1.0f, [] (auto& e) { return amp (e, 1); }, knob9, 9, 0 },
    { "ampProfile", 6.0f, [] (auto& e) { return amp (e, 1); }, knob9, 9, 5 },
    { "ampProfile", 9.0f, [] (auto& e) { return amp (e, 1); }, knob9, 9, 8 },
    { "pre", 0.0f, [] (auto& e) { return amp (e, 0); }, knob02, 129, 64 }, // 0 dB sits mid-range
    { "eq_low", 12.0f, [] (auto& e) { return amp (e, 2); }, knob02, 129, 128 },
    { "depth", 0.25f, [] (auto& e) { return amp (e, 8); }, knob02, 129, 32 },
};

TEST (EditorSnapshot, EachKnobShowsTheStripFrameOfItsValue)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    editor.setSize (2000, 1348);
    ASSERT_EQ (EditorTestAccess::canvas (editor).scale, 1.0f);
    const SharedSkinImages images;
    // The profile LEDs lie over the profile knob; without them the knob is the top-most picture.
    EditorTestAccess::ampPage (editor).ampProfileLeds->setVisible (false);

    for (const auto& c : stripFrameCases)
    {
        SCOPED_TRACE (juce::String (c.parameterId) + " = " + juce::String (c.plainValue));
        rig.set (c.parameterId, c.plainValue);
        auto* knob = c.knob (editor);
        ASSERT_NE (knob, nullptr);
        const auto area = knob->getBounds();
        const auto& strip = c.strip (*images);
        ASSERT_TRUE (strip.isValid());

        const auto shown = editor.createComponentSnapshot (area, false);
        knob->setVisible (false);
        const auto below = editor.createComponentSnapshot (area, false);
        knob->setVisible (true);

        EXPECT_LE (largestChannelDifference (shown, expectedArea (below, strip, c.frames, c.expectedFrame)), 1);

        // The neighbouring frames look different, so the comparison tells frames apart.
        const int neighbour = c.expectedFrame > 0 ? c.expectedFrame - 1 : c.expectedFrame + 1;
        EXPECT_GT (largestChannelDifference (shown, expectedArea (below, strip, c.frames, neighbour)), 20);
    }
}

TEST (EditorSnapshot, TheBackgroundFillsTheCanvasWithBlackBandsBeside)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    editor.setSize (1200, 674); // wider than the canvas: bands of 100 pixels left and right
    ASSERT_EQ (EditorTestAccess::canvas (editor).offsetX, 100);

    const auto snapshot = editor.createComponentSnapshot (editor.getLocalBounds(), false);
    EXPECT_EQ (snapshot.getPixelAt (50, 337), juce::Colour (juce::Colours::black));
    EXPECT_EQ (snapshot.getPixelAt (1150, 337), juce::Colour (juce::Colours::black));
    EXPECT_NE (snapshot.getPixelAt (600, 337), juce::Colour (juce::Colours::black));
}
TEST (EditorSnapshot, WithoutPicturesTheEditorIsGreyWithItsNameInTheMiddle)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    EditorTestAccess::backgroundImage (editor) = {};
    EditorTestAccess::boardBackgroundImage (editor) = {};
    editor.setSize (2000, 1348);

    // Over the grill and in the middle of the canvas only the editor itself paints.
    const auto grill = editor.createComponentSnapshot ({ 900, 350, 200, 100 }, false);
    EXPECT_EQ (grill.getPixelAt (100, 50), juce::Colour (0xff3c3c3c));

    const auto middle = editor.createComponentSnapshot ({ 900, 664, 200, 20 }, false);
    int whitePixels = 0;
    for (int y = 0; y < middle.getHeight(); ++y)
        for (int x = 0; x < middle.getWidth(); ++x)
            whitePixels += middle.getPixelAt (x, y).getBrightness() > 0.8f ? 1 : 0;
    EXPECT_GT (whitePixels, 20); // "Corvel Mini" in white, visible
}

TEST (EditorSnapshot, TheAmplifierPagePaintsTheBackgroundEvenWithABoardBackground)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    editor.setSize (2000, 1348);
    const SharedSkinImages images;
    const auto backgroundPixel = images->backgroundImage.getPixelAt (1000, 400);
    ASSERT_NE (backgroundPixel, images->boardBackgroundImage.getPixelAt (1000, 400));

    ASSERT_TRUE (EditorTestAccess::boardBackgroundImage (editor).isValid());
    EXPECT_EQ (editor.createComponentSnapshot ({ 1000, 400, 1, 1 }, false).getPixelAt (0, 0), backgroundPixel);
}
} // namespace
