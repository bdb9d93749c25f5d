#pragma once

#include "editor/controls/ScaledFilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Shows one frame of a film strip scaled to the component, optionally with the next frame
// blended over it (level meters, the amplifier profile LEDs). Without a strip it is transparent.
class FilmStripImageComponent : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;

    // Stores the strip; fewer than 2 frames count as one. Shows frame 0 and repaints.
    void setImage (const juce::Image& newStrip, int frameCount);

    // Shows a position 0..1 between the first and last frame, blending the next frame in by the
    // fraction; repaints only when the frame or the blend (by 0.02 or more) changes.
    void setPosition (float position);

    // Shows this frame (the blend keeps its value); repaints only when the frame changes, as an
    // unchanged frame would paint the same pixels again.
    void showFrame (int index);

    juce::Image strip;
    int frames = 0;
    int frameIndex = 0; // the frame shown
    float blend = 0.0f; // opacity of the next frame drawn over the shown one

private:
    ScaledFilmStrip scaledFrames;
};

std::unique_ptr<FilmStripImageComponent> makeFilmStripImage();
