/*
 * Draws a faint rounded box with centred bold text, its opacities and font size chosen by two
 * flags. paintButton reduces the enabled, toggle, mouse and focus state to those flags and passes
 * them to drawReadout, which keeps no state of its own.
 */
#include "editor/controls/CorvelReadoutButton.h"

#include "editor/skin/EditorFont.h"

#include <algorithm>

namespace
{
constexpr float cornerProportion = 0.32f;
constexpr float dimmedFontProportion = 0.44f;
constexpr float fontProportion = 0.52f;

// Highlighted wins when both flags are set, here and in textAlpha.
juce::uint8 fillAlpha (bool highlighted, bool dimmed)
{
    return highlighted ? 0x60 : (dimmed ? 0x10 : 0x28);
}

// 0.95, 0.3 and 0.72 of full opacity, rounded half to even.
juce::uint8 textAlpha (bool highlighted, bool dimmed)
{
    return highlighted ? 242 : (dimmed ? 76 : 184);
}
} // namespace

void drawReadout (
    juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool highlighted, bool dimmed)
{
    // Corner and font follow the height: 33 pixels give a corner of 10.56 and a font of 17.16, or
    // 14.52 when dimmed.
    const float corner = cornerProportion * area.getHeight();

    g.setColour (juce::Colours::white.withAlpha (fillAlpha (highlighted, dimmed)));
    g.fillRoundedRectangle (area, corner);

    g.setColour (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x40)));
    g.drawRoundedRectangle (area, corner, 1.0f);

    g.setColour (juce::Colours::white.withAlpha (textAlpha (highlighted, dimmed)));
    g.setFont (
        editor_font::font (area.getHeight() * (dimmed ? dimmedFontProportion : fontProportion), juce::Font::bold));
    g.drawText (text, area, juce::Justification::centred, false);
}

void CorvelReadoutButton::paintButton (juce::Graphics& g,
                                       bool shouldDrawButtonAsHighlighted,
                                       bool shouldDrawButtonAsDown)
{
    // A disabled button counts as off, so it is dimmed even while toggled on.
    const bool lit = isEnabled() && getToggleState();
    const bool dimmed = !lit;
    const bool highlighted =
        lit && (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown || hasKeyboardFocus (true));

    // The half-pixel inset keeps the one-pixel outline inside the bounds; the limit stops a
    // zero-sized button from giving a negative size.
    const juce::Rectangle<float> area (0.5f,
                                       0.5f,
                                       std::max (static_cast<float> (getWidth()) - 1.0f, 0.0f),
                                       std::max (static_cast<float> (getHeight()) - 1.0f, 0.0f));
    drawReadout (g, area, getButtonText(), highlighted, dimmed);
}
