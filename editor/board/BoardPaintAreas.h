#pragma once

#include "editor/board/BoardGeometry.h"
#include "editor/board/BoardUnitLayout.h"

#include <array>
#include <optional>
#include <utility>

// Where the board draws each of its parts, in pixels: what a change of one part has to repaint.
// Each area holds everything drawn for the part, antialiased edges included.
namespace board
{
// The slot name box of slot i, under the board.
inline juce::Rectangle<int> slotNameBox (int slot)
{
    return { 717 + 150 * slot, 1177, 116, 34 };
}

// A slot's faceplate, its dimming and its name box.
inline juce::RectangleList<int> slotPictureArea (const ScreenMapping& mapping, int slot)
{
    juce::RectangleList<int> area (mapping.toPixels (slotRectangle (slot)));
    area.add (mapping.toPixels (slotNameBox (slot)).expanded (2));
    return area;
}

// A slot's handles, their word, its placeholder and "ADD PEDAL": all inside the slot's column
// from the handles' top down to the placeholder's bottom.
inline juce::Rectangle<int> slotDecorationArea (const ScreenMapping& mapping, int slot)
{
    return mapping
        .toPixels (juce::Rectangle<int> (slotLeftEdges[(size_t) slot], handleTop, slotWidth, 1149 - handleTop))
        .expanded (3);
}

// The dragged pedal and its shadow, floating with its left edge at design x dragX.
inline juce::Rectangle<int> floatingPedalRectangle (const ScreenMapping& mapping, int dragX)
{
    return { mapping.toPixelsX ((float) dragX),
             mapping.toPixelsY ((float) dragDrawTop),
             mapping.toPixelsLength ((float) slotWidth),
             mapping.toPixelsLength ((float) slotDrawHeight) };
}

// The soft shadow under a unit's footswitch (0), lamp (1), switch1 (2) or switch2 (3) with
// these pixel bounds: a radial gradient of this radius around this centre, filling an ellipse.
struct ControlShadow
{
    juce::Point<float> centre;
    float radius = 0.0f;

    juce::Rectangle<float> ellipse() const
    {
        return { centre.x - radius, centre.y - 0.92f * radius, 2.0f * radius, 1.84f * radius };
    }
};

// Nothing when the shadow would be too small to see.
inline std::optional<ControlShadow> controlShadow (juce::Rectangle<int> controlBounds, size_t control)
{
    static constexpr std::array<std::pair<float, float>, 4> spreadAndDrop {
        { { 1.3f, 0.1f }, { 1.6f, 0.12f }, { 1.25f, 0.12f }, { 1.25f, 0.12f } }
    };

    const auto bounds = controlBounds.toFloat();
    const auto [spread, drop] = spreadAndDrop[control % spreadAndDrop.size()];
    const auto radius = bounds.getWidth() / 2.0f * spread;

    if (radius <= 1.0f)
        return std::nullopt;

    return ControlShadow { { bounds.getCentreX(), bounds.getY() + bounds.getHeight() * (0.5f + drop) }, radius };
}

} // namespace board
