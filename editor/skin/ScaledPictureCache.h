#pragma once

#include <juce_graphics/juce_graphics.h>

// A picture kept scaled to the size it is drawn at, so that a repaint blits it instead of
// resampling the full-resolution picture every time (the editor repaints parts of its
// background on every timer tick while the meters move).
class ScaledPictureCache
{
public:
    // The picture at this size, scaled anew only when the picture or the size changed.
    const juce::Image& scaledTo (const juce::Image& picture, int width, int height)
    {
        if (picture.getPixelData() != source.getPixelData() || width != scaled.getWidth()
            || height != scaled.getHeight())
        {
            source = picture;
            scaled = picture.isValid() && width > 0 && height > 0
                         ? picture.rescaled (width, height, juce::Graphics::highResamplingQuality)
                         : juce::Image();
        }
        return scaled;
    }

private:
    juce::Image source;
    juce::Image scaled;
};
