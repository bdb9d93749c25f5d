/*
 * Draws whichever of two pictures the on flag selects; setImages repaints by itself, but code that
 * changes the flag must call repaint.
 */
#include "editor/controls/LedLamp.h"

LedLamp::~LedLamp() = default;

void LedLamp::paint (juce::Graphics& g)
{
    const auto& picture = on ? onImage : offImage;
    if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat());
}

void LedLamp::setImages (const juce::Image& newOffImage, const juce::Image& newOnImage)
{
    offImage = newOffImage;
    onImage = newOnImage;
    repaint();
}
