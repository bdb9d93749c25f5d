#pragma once

#include <juce_graphics/juce_graphics.h>

// The uniform scale that maps the 2000 x 1348 design canvas into the editor, centred, with the
// spare band (left and right, or top and bottom) left black. Rounding is half away from zero.
struct CanvasScale
{
    static constexpr int designWidth = 2000;
    static constexpr int designHeight = 1348;

    float scale = 1.0f;
    int offsetX = 0;
    int offsetY = 0;

    // Sets scale and offsets for an editor of this size in pixels.
    void updateScale (int width, int height) noexcept;

    // A design length in pixels (rounded half away from zero, without the offset).
    int toPixels (float designLength) const noexcept;
    // A design rectangle in editor pixels.
    juce::Rectangle<int> toScreenBounds (juce::Rectangle<int> design) const noexcept;
    // The whole canvas in editor pixels.
    juce::Rectangle<int> canvasBounds() const noexcept;
};
