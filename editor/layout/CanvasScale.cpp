/*
 * Fits the design canvas into an editor of any proportions and converts design coordinates to
 * pixels. updateScale must run after each size change, because the conversions read the scale and
 * offsets it stores.
 */
#include "editor/layout/CanvasScale.h"

#include <algorithm>
#include <cmath>

void CanvasScale::updateScale (int width, int height) noexcept
{
    // The single-precision values of 1 / 2000 and 1 / 1348.
    scale = std::min (static_cast<float> (width) * 0.0005f, static_cast<float> (height) * 0.00074183976f);
    // An editor of 1000 x 1000 gets scale 0.5 and a 1000 x 674 canvas, so offsetX is 0 and offsetY
    // is 163.
    offsetX = (width - toPixels (static_cast<float> (designWidth))) / 2;
    offsetY = (height - toPixels (static_cast<float> (designHeight))) / 2;
}

int CanvasScale::toPixels (float designLength) const noexcept
{
    return static_cast<int> (std::lround (designLength * scale));
}

juce::Rectangle<int> CanvasScale::toScreenBounds (juce::Rectangle<int> design) const noexcept
{
    return { toPixels (static_cast<float> (design.getX())) + offsetX,
             toPixels (static_cast<float> (design.getY())) + offsetY,
             toPixels (static_cast<float> (design.getWidth())),
             toPixels (static_cast<float> (design.getHeight())) };
}

juce::Rectangle<int> CanvasScale::canvasBounds() const noexcept
{
    return {
        offsetX, offsetY, toPixels (static_cast<float> (designWidth)), toPixels (static_cast<float> (designHeight))
    };
}
