/*
 * Drives the rack tuner with no audio running: the fixture stores a frequency in the processor,
 * steps the display with a made-up clock, and reads back either the display state or pixels of a
 * snapshot. One test leaves the stepping to the component's own timer and therefore pumps the
 * message loop. The dimmer and click tests rely on the order in which components are added, since
 * the last one lies on top. The typeface test collects the characters of the display texts and
 * looks for a real glyph for each.
 */
#include "editor/tuner/RackTunerComponent.h"
#include "editor/tuner/TunerDimmerComponent.h"
#include "processor/GRIMHALDEAudioProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class RackTuner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With this flag off, a tick resets the display instead of reading the frequency, so it
        // has to be on before the first tick.
        processor.tunerActive.store (true);
        // The pixel checks use fixed coordinates that only match the drawing at this size.
        tuner.setBounds (0, 0, 1800, 180);
    }

    // The colour at a point of the design canvas, drawn at 1:1.
    juce::Colour colourAt (int x, int y)
    {
        const auto image = tuner.createComponentSnapshot (tuner.getLocalBounds(), true, 1.0f);
        return image.getPixelAt (x, y);
    }

    // A run of ticks at 16 ms, fed with one frequency.
    void run (float frequency, double durationMs)
    {
        processor.tunerFrequency.store (frequency);
        for (double t = 0.0; t < durationMs; t += 16.0)
        {
            // The clock carries on from one run to the next. Durations round up to whole ticks:
            // 300 ms takes 19 of them, which is 304 ms.
            now += 16.0;
            tuner.advanceDisplay (now);
        }
    }

    GRIMHALDEAudioProcessor processor;
    // Built from the processor, so it is declared after it and destroyed before it.
    RackTunerComponent tuner { processor };
    double now = 1000.0;
};

// The middle of LED i (-50..50) on the design canvas.
juce::Point<int> ledCentre (int i)
{
    // LEDs are 10 pixels apart around x = 900, the middle of the canvas: LED 20 is at x = 1100,
    // LED -50 at x = 400.
    return { 900 + 10 * i, 73 };
}

bool isGreen (juce::Colour c)
{
    // The limits on red and blue keep a white LED from passing as green.
    return c.getGreen() > 200 && c.getRed() < 80 && c.getBlue() < 100;
}

bool isNearWhite (juce::Colour c)
{
    return c.getRed() > 220 && c.getGreen() > 220 && c.getBlue() > 220;
}
} // namespace

TEST_F (RackTuner, CarriesItsFaceplateAndTypeface)
{
    const auto section = RackTunerComponent::loadFaceplateSection();
    EXPECT_EQ (section.getWidth(), 2112);
    EXPECT_EQ (section.getHeight(), 234);
    EXPECT_NE (RackTunerComponent::createDisplayTypeface(), nullptr);
    EXPECT_EQ (tuner.getName(), "Corvel rack tuner");
    EXPECT_EQ (tuner.getTitle(), "Chromatic tuner");
}

TEST_F (RackTuner, A440LightsTheCentreLedGreen)
{
    run (440.0f, 300.0);
    EXPECT_EQ (tuner.getDisplayState().note, 69);
    EXPECT_TRUE (isGreen (colourAt (ledCentre (0).x, ledCentre (0).y)));
    EXPECT_FALSE (isGreen (colourAt (ledCentre (20).x, ledCentre (20).y)));
}

TEST_F (RackTuner, A445LightsTheTwentiethLedNearWhite)
{
    // This first run sets the note to A4 with 0 cents. The second must then move the smoothed
    // value up to 19.56 cents, which the text rounds to +20; 1000 ms is about ten of its time
    // constants.
    run (440.0f, 300.0);
    run (445.0f, 1000.0);
    EXPECT_EQ (tuner.getDisplayState().centsText(), "+20");
    EXPECT_TRUE (isNearWhite (colourAt (ledCentre (20).x, ledCentre (20).y)));
    EXPECT_FALSE (isNearWhite (colourAt (ledCentre (0).x, ledCentre (0).y)));
}

TEST_F (RackTuner, NothingDetectedShowsDashesAndNoLitLed)
{
    run (0.0f, 300.0);
    EXPECT_FALSE (tuner.getDisplayState().hasNote());
    // One snapshot serves all 101 LEDs and the note window, where colourAt would draw the tuner
    // anew for each pixel.
    const auto snapshot = tuner.createComponentSnapshot (tuner.getLocalBounds(), true, 1.0f);
    for (int i = -50; i <= 50; ++i)
    {
        const auto c = snapshot.getPixelAt (ledCentre (i).x, ledCentre (i).y);
        EXPECT_EQ (c, juce::Colour (0xff343a3c)) << "LED " << i;
    }

    // The dashes are drawn in grey in the note window.
    bool greyInNoteWindow = false;
    // One pixel of exactly this grey is enough, so blended edges of the dashes do no harm.
    for (int y = 48; y < 130 && !greyInNoteWindow; ++y)
        for (int x = 185; x < 300 && !greyInNoteWindow; ++x)
            greyInNoteWindow = snapshot.getPixelAt (x, y) == juce::Colour (0xff747a7b);
    EXPECT_TRUE (greyInNoteWindow);
}

TEST_F (RackTuner, TheTunerFlagOffResetsTheDisplayOnEveryTick)
{
    run (440.0f, 300.0);
    processor.tunerActive.store (false);
    // The frequency still says 440 Hz and only 16 ms pass, so the reset can only come from the
    // flag, not from silence.
    now += 16.0;
    tuner.advanceDisplay (now);
    EXPECT_FALSE (tuner.getDisplayState().hasNote());
}

TEST_F (RackTuner, ItsTimerRunsExactlyWhileVisibleAndEveryShowingStartsAfresh)
{
    // The parent is neither visible nor on the desktop. The timer must therefore follow the
    // tuner's own visible flag, not isShowing().
    juce::Component parent;
    parent.setBounds (0, 0, 1800, 180);
    parent.addAndMakeVisible (tuner);
    processor.tunerFrequency.store (440.0f);
    runMessageLoopFor (120);
    EXPECT_EQ (tuner.getDisplayState().note, 69) << "the 16 ms timer reads the frequency";

    tuner.setVisible (false);
    // If ticks went on while hidden, 150 ms of silence would clear the note, which takes 100 ms.
    processor.tunerFrequency.store (0.0f);
    runMessageLoopFor (150);
    EXPECT_EQ (tuner.getDisplayState().note, 69) << "no ticks while hidden";

    tuner.setVisible (true);
    // No messages are pumped after setVisible, so the reset must happen within that call and not
    // on the next tick.
    EXPECT_FALSE (tuner.getDisplayState().hasNote()) << "a new showing starts from the reset state";
    processor.tunerFrequency.store (445.0f);
    runMessageLoopFor (60);
    EXPECT_EQ (tuner.getDisplayState().note, 69);
    parent.removeChildComponent (&tuner);
}

TEST (TunerDimmer, DarkensAndLetsClicksThrough)
{
    juce::Component parent;
    juce::Component underneath;
    TunerDimmerComponent dimmer;
    parent.setBounds (0, 0, 200, 200);
    // getComponentAt finds nothing inside an invisible component, and a new component starts
    // invisible.
    parent.setVisible (true);
    underneath.setBounds (0, 0, 200, 200);
    dimmer.setBounds (0, 0, 200, 200);
    parent.addAndMakeVisible (underneath);
    // Added last, so it lies on top; the hit reaches the component below only because the dimmer
    // declines it.
    parent.addAndMakeVisible (dimmer);

    EXPECT_EQ (parent.getComponentAt (100, 100), &underneath);
    EXPECT_EQ (dimmer.getName(), "Tuner background dimmer");

    juce::Image image (juce::Image::ARGB, 4, 4, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        dimmer.paint (g);
    }
    const auto c = image.getPixelAt (1, 1);
    // White has to drop from 255 to 87, as under black with an alpha of 168; the tolerance of 2
    // covers rounding in the blend.
    EXPECT_NEAR (c.getRed(), 255 - 168, 2);
}

TEST_F (RackTuner, SwallowsClicks)
{
    juce::Component parent;
    juce::Component underneath;
    parent.setBounds (0, 0, 1800, 180);
    parent.setVisible (true);
    underneath.setBounds (0, 0, 1800, 180);
    parent.addAndMakeVisible (underneath);
    parent.addAndMakeVisible (tuner);
    // The opposite of the dimmer: the tuner is on top and keeps the hit for itself.
    EXPECT_EQ (parent.getComponentAt (900, 90), &tuner);
    parent.removeChildComponent (&tuner);
}

TEST (TunerTypeface, HasAGlyphForEveryCharacterTheTunerShows)
{
    // Everything the display can show: notes in 38..1000 Hz with their octaves, every cents value,
    // the scale labels and the idle texts.
    juce::StringArray texts { "--", "CENTS", "#" };
    // In MIDI notes 38 Hz is 26.6 and 1000 Hz is 83.2, so this range includes the nearest note at
    // both limits.
    for (int note = 26; note <= 83; ++note)
    {
        TunerDisplayState state;
        state.note = note;
        // Only the letter is taken, as the sharp sign is already in the list.
        texts.add (state.noteName().substring (0, 1));
        texts.add (state.octaveText());
    }
    for (int cents = -50; cents <= 50; ++cents)
    {
        TunerDisplayState state;
        state.note = 69;
        state.cents = static_cast<float> (cents);
        texts.add (state.centsText());
    }

    std::set<juce::juce_wchar> characters;
    for (const auto& text : texts)
        for (auto c : text)
            characters.insert (c);

    auto typeface = RackTunerComponent::createDisplayTypeface();
    ASSERT_NE (typeface, nullptr);

    // A character the typeface lacks can still yield a glyph, so a glyph alone proves nothing. The
    // outline drawn for a CJK character, which the tuner never shows, serves as the sample of such
    // a placeholder.
    juce::Path placeholder;
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions (juce::String::charToString (0x4e00), glyphs, offsets);
        ASSERT_EQ (glyphs.size(), 1);
        typeface->getOutlineForGlyph (glyphs[0], placeholder);
    }

    for (const auto c : characters)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
        ASSERT_EQ (glyphs.size(), 1) << static_cast<char> (c);
        juce::Path outline;
        typeface->getOutlineForGlyph (glyphs[0], outline);
        EXPECT_FALSE (outline.isEmpty()) << static_cast<char> (c);
        EXPECT_FALSE (outline == placeholder) << static_cast<char> (c) << " falls back to the placeholder";
    }
}
