#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The frames of a film strip kept scaled to the size they are shown at. Each frame is scaled on
// first use with the same drawing call that would otherwise scale it from the strip on every
// paint, so drawing the kept frame unscaled gives the same pixels for a fraction of the cost.
class ScaledFilmStrip
{
public:
    // Draws one frame of the strip scaled into the area: from the kept frame when the context
    // maps one pixel onto one device pixel, else scaled from the strip. Kept frames of another
    // size or strip are dropped.
    void draw (juce::Graphics& g, const juce::Image& strip, int frameCount, int index, juce::Rectangle<int> area);

private:
    const juce::Image& frame (const juce::Image& strip, int frameCount, int index, int width, int height);

    juce::Image source;
    int frames = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    std::vector<juce::Image> scaledFrames;
};
