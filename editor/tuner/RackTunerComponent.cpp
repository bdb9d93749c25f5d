/*
 * Shows the processor's tuner reading as a note name, a row of lamps and a cents value over a
 * faceplate picture. While the component is visible, a timer calls advanceDisplay, which feeds the
 * processor's atomics into displayState and asks for a repaint when the result differs visibly;
 * the paint methods then read only displayState. Becoming visible restarts the state and the
 * clock, and hiding stops the timer. The faceplate is scaled in resized, so paint only copies it.
 */
#include "editor/tuner/RackTunerComponent.h"

#include "TunerData.h"
#include "processor/GRIMHALDEAudioProcessor.h"

#include <cmath>

namespace
{
// Where the display section sits in the faceplate sheet.
constexpr int faceplateX = 30;
constexpr int faceplateY = 230;
constexpr int faceplateWidth = 2112;
constexpr int faceplateHeight = 234;

constexpr juce::uint32 dividerColour = 0xff777c7d;
constexpr juce::uint32 inTuneColour = 0xff25ef39;
constexpr juce::uint32 litColour = 0xfff0f4f2;
constexpr juce::uint32 unlitLedColour = 0xff343a3c;
constexpr juce::uint32 tickColour = 0xffa7acad;
constexpr juce::uint32 scaleTextColour = 0xffd8dddd;
constexpr juce::uint32 idleTextColour = 0xff747a7b;

// Repaints only for a visible change.
constexpr float centsRepaintThreshold = 0.03f;
} // namespace

RackTunerComponent::RackTunerComponent (GRIMHALDEAudioProcessor& processorToShow)
    : processor (processorToShow),
      faceplate (loadFaceplateSection()),
      typeface (createDisplayTypeface())
{
    setName ("Corvel rack tuner");
    setTitle ("Chromatic tuner");
    setInterceptsMouseClicks (true, true);
    setOpaque (false);
}

RackTunerComponent::~RackTunerComponent()
{
    stopTimer();
}

juce::Typeface::Ptr RackTunerComponent::createDisplayTypeface()
{
    return juce::Typeface::createSystemTypefaceFor (TunerData::tunerDisplayTtf,
                                                    static_cast<size_t> (TunerData::tunerDisplayTtfSize));
}

juce::Image RackTunerComponent::loadFaceplateSection()
{
    const auto sheet = juce::ImageCache::getFromMemory (TunerData::tunerFaceplatePng, TunerData::tunerFaceplatePngSize);
    // The full section needs a sheet of at least 2142 by 464. A smaller one gives what remains,
    // such as 1970 wide from a 2000 wide sheet; a null sheet gives a negative width and so no
    // picture.
    const int width = juce::jmin (sheet.getWidth() - faceplateX, faceplateWidth);
    const int height = juce::jmin (sheet.getHeight() - faceplateY, faceplateHeight);
    if (!sheet.isValid() || width < 1 || height < 1)
        return {};
    return sheet.getClippedImage ({ faceplateX, faceplateY, width, height });
}

void RackTunerComponent::updateDisplayState (float frequencyHz, double elapsedMs) noexcept
{
    displayState.update (frequencyHz, elapsedMs);
}

void RackTunerComponent::advanceDisplay (double nowMs)
{
    const auto shown = displayState;

    if (processor.tunerActive.load (std::memory_order_relaxed))
        updateDisplayState (processor.tunerFrequency.load (std::memory_order_relaxed), nowMs - lastUpdateMs);
    else
        displayState.reset();

    // Set even while the tuner is off, so the first reading after it is switched on counts one
    // timer step, not the whole pause.
    lastUpdateMs = nowMs;

    if (displayState.note != shown.note || std::abs (displayState.cents - shown.cents) > centsRepaintThreshold
        || displayState.inTune != shown.inTune)
        repaint();
}

void RackTunerComponent::visibilityChanged()
{
    if (!isVisible())
    {
        stopTimer();
        return;
    }

    // Clears the note left from the last showing; resetting the clock before advanceDisplay keeps
    // the hidden time out of the elapsed time.
    displayState.reset();
    lastUpdateMs = juce::Time::getMillisecondCounterHiRes();
    advanceDisplay (juce::Time::getMillisecondCounterHiRes());
    startTimer (timerIntervalMs);
}

void RackTunerComponent::timerCallback()
{
    advanceDisplay (juce::Time::getMillisecondCounterHiRes());
}

void RackTunerComponent::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // Cleared to transparent, so without a faceplate picture the cache is still valid and draws
    // nothing.
    faceplateCache = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
    if (faceplate.isNull())
        return;

    juce::Graphics g (faceplateCache);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (faceplate, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void RackTunerComponent::paint (juce::Graphics& g)
{
    if (faceplateCache.isValid() && !g.getClipBounds().isEmpty())
        g.drawImageAt (faceplateCache, 0, 0);

    // The factors are 1/1800 and 1/180: everything below is laid out on an 1800 by 180 canvas, so
    // in a 900 by 90 component x = 900 lands at 450. The faceplate is drawn before this because it
    // already has the component's size.
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (getWidth()) * 0.00055555557f,
                                                  static_cast<float> (getHeight()) * 0.0055555557f));

    g.setColour (juce::Colour (dividerColour));
    for (const float x : { 340.0f, 1460.0f })
        g.drawLine (x, 42.0f, x, 140.0f, 1.0f);

    paintLeds (g);
    paintScale (g);
    paintTexts (g);
}

void RackTunerComponent::paintLeds (juce::Graphics& g) const
{
    const juce::Colour lit (displayState.inTune ? inTuneColour : litColour);
    const int litPosition = displayState.inTune ? 0 : displayState.litPosition();

    // 101 lamps, 10 units apart and centred on 900 + 10 * i: lamp -50 spans 397 to 403 and lamp 0
    // spans 897 to 903. The two faint, wider rectangles under the lit lamp share its centre and
    // form a glow.
    for (int i = -50; i <= 50; ++i)
    {
        const auto x = static_cast<float> (10 * i);
        if (displayState.hasNote() && i == litPosition)
        {
            g.setColour (lit.withAlpha (static_cast<juce::uint8> (26)));
            g.fillRect (892.0f + x, 51.0f, 16.0f, 45.0f);
            g.setColour (lit.withAlpha (static_cast<juce::uint8> (46)));
            g.fillRect (895.0f + x, 54.0f, 10.0f, 39.0f);
            g.setColour (lit);
        }
        else
            g.setColour (juce::Colour (unlitLedColour));

        g.fillRect (897.0f + x, 57.0f, 6.0f, 33.0f);
    }
}

void RackTunerComponent::paintScale (juce::Graphics& g) const
{
    // The ticks stand on every tenth lamp, from x = 400 to 1400; each label box is 60 wide around
    // its tick, so -50 gets 370 to 430.
    for (int k = -50; k <= 50; k += 10)
    {
        const int x = 900 + 10 * k;
        g.setColour (juce::Colour (tickColour));
        g.drawLine (static_cast<float> (x), 99.0f, static_cast<float> (x), 112.0f, 1.0f);

        g.setColour (juce::Colour (scaleTextColour));
        drawDisplayText (g, k > 0 ? "+" + juce::String (k) : juce::String (k), 22.0f, { x - 30, 116, 60, 25 }, false);
    }
}

void RackTunerComponent::paintTexts (juce::Graphics& g) const
{
    if (!displayState.hasNote())
    {
        g.setColour (juce::Colour (idleTextColour));
        drawDisplayText (g, "--", 58.0f, { 185, 48, 115, 82 }, true);
        drawDisplayText (g, "--", 34.0f, { 1480, 49, 150, 50 }, true);
        drawDisplayText (g, "CENTS", 22.0f, { 1480, 101, 150, 30 }, true);
        return;
    }

    g.setColour (juce::Colour (displayState.inTune ? inTuneColour : litColour));
    const auto name = displayState.noteName();
    drawDisplayText (g, name.substring (0, 1), 106.0f, { 184, 40, 84, 100 }, false);
    // A longer name is shown as a sharp: only its first letter is drawn large, with a fixed "#"
    // small beside it.
    if (name.length() > 1)
        drawDisplayText (g, "#", 30.0f, { 250, 45, 30, 33 }, true);
    drawDisplayText (g, displayState.octaveText(), 30.0f, { 266, 103, 30, 31 }, true);
    drawDisplayText (g, displayState.centsText(), 34.0f, { 1480, 49, 150, 50 }, false);
    drawDisplayText (g, "CENTS", 22.0f, { 1480, 101, 150, 30 }, false);
}

void RackTunerComponent::drawDisplayText (
    juce::Graphics& g, const juce::String& text, float height, juce::Rectangle<int> area, bool ellipsis) const
{
    // With no typeface, the default font at the same height keeps the text visible.
    if (typeface != nullptr)
        g.setFont (juce::Font (typeface).withHeight (height));
    else
        g.setFont (juce::Font (height));
    g.drawText (text, area, juce::Justification::centred, ellipsis);
}
