/*
 * Works out what the popup shows and where it goes, keeping no state between calls. The text
 * starts as a plain number and is then replaced by more specific readings, so a later rule wins
 * over an earlier one. The bounds are computed in the editor's coordinates, and the label itself
 * is created separately and handed to the caller.
 */
#include "editor/popup/ValuePopupText.h"

#include "dsp/effects/EchoEffect.h"
#include "editor/skin/EditorFont.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr std::array<const char*, 4> reverbTypeNames { "ROOM", "PLATE", "HALL", "SPRING" };

constexpr std::array<const char*, morvak::dsp::echoNoteDivisionCount> noteDivisionNames {
    "1/64T", "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16", "1/8T", "1/16D", "1/8",
    "1/4T",  "1/8D", "1/4",   "1/2T",  "1/4D", "1/2",   "1/1T",  "1/2D", "1/1",  "1/1D",
};

const juce::Identifier boardFormatProperty { "boardFmt" };

constexpr int minimumPopupWidth = 60;
constexpr int popupHeight = 24;
constexpr int gapAboveKnob = 30;
constexpr int gapBelowKnob = 6;
constexpr int edgeMargin = 4;

// A parameter text that is more than a plain number: a unit, a name, a sign or a space.
bool holdsMoreThanANumber (const juce::String& text)
{
    // "-12.5" counts as a plain number, "3 dB" does not; empty text gives false, so the caller
    // keeps its own number.
    return text.isNotEmpty() && !text.containsOnly ("0123456789,-.");
}

template <size_t size>
const char* nameAt (const std::array<const char*, size>& names, long index)
{
    // Out-of-range indices take the nearest end: with four names, 7 gives the last and -1 the
    // first.
    return names[static_cast<size_t> (std::clamp (index, 0L, static_cast<long> (size) - 1))];
}
} // namespace

juce::String valuePopupText (juce::Slider& knob, bool showsEchoDivision)
{
    const double value = knob.getValue();
    // A range without length has no usable step and is shown with two decimals.
    const double step = knob.getRange().getLength() > 0.0 ? knob.getInterval() : 0.0;

    juce::String text = step >= 1.0 ? juce::String (std::lround (value)) : juce::String (value, 2);

    const auto parameterText = knob.getTextFromValue (value);

    if (holdsMoreThanANumber (parameterText))
        text = parameterText;

    const auto boardFormat = knob.getProperties()[boardFormatProperty].toString();

    if (boardFormat.isNotEmpty())
    {
        if (boardFormat == "type")
            text = nameAt (reverbTypeNames, std::lround (value));
        else
            text = juce::String (10.0 * std::clamp (knob.valueToProportionOfLength (value), 0.0, 1.0), 1);

        // The division replaces the 0 to 10 reading, and is considered just for knobs that carry
        // the board format property.
        if (showsEchoDivision)
            text = nameAt (noteDivisionNames, morvak::dsp::echoSyncDivisionIndex (static_cast<float> (value)));
    }

    return text;
}

juce::Rectangle<int> valuePopupBounds (juce::Rectangle<int> knob, int editorWidth, int editorHeight)
{
    const int width = std::max (minimumPopupWidth, knob.getWidth());
    // Centred on the knob: a 40 wide knob at x 100 gets a 60 wide popup at 20 - 30 + 100 = 90.
    int x = knob.getWidth() / 2 - width / 2 + knob.getX();
    int y = knob.getY() - gapAboveKnob;

    if (y < 0)
        y = knob.getBottom() + gapBelowKnob;

    // In an editor 400 wide, a 60 wide popup starts at 336 at most, which leaves 4 pixels on the
    // right.
    x = x <= edgeMargin - 1 ? edgeMargin : std::min (x, editorWidth - width - edgeMargin);
    y = y <= edgeMargin - 1 ? edgeMargin : std::min (y, editorHeight - popupHeight - edgeMargin);

    return { x, y, width, popupHeight };
}

std::unique_ptr<juce::Label> makeValuePopup()
{
    auto popup = std::make_unique<juce::Label>();
    popup->setColour (juce::Label::backgroundColourId, juce::Colour (0xcc000000));
    popup->setColour (juce::Label::textColourId, juce::Colours::white);
    popup->setJustificationType (juce::Justification::centred);
    popup->setFont (editor_font::font (14.0f));
    popup->setInterceptsMouseClicks (false, false);
    popup->setVisible (false);
    return popup;
}
