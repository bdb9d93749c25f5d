#pragma once

#include "editor/controls/ScaledFilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <utility>

// A knob look that shows one frame of a film strip: a tall picture holding every position of
// the knob as equal frames stacked vertically. Without a strip it draws the framework's knob.
class FilmStripLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ~FilmStripLookAndFeel() override;

    void setFilmStrip (const juce::Image& newStrip, int frameCount);
    bool hasFilmStrip() const noexcept { return strip.isValid() && frames > 0; }

    void drawRotarySlider (juce::Graphics& g,
                           int x,
                           int y,
                           int width,
                           int height,
                           float sliderPos,
                           float rotaryStartAngle,
                           float rotaryEndAngle,
                           juce::Slider& slider) override;

    // The frame a knob with this range, step, value and proportional position shows: one frame
    // per value when the whole steps of the range match the frame count, else the position
    // mapped onto the strip.
    static int
    frameFor (int frameCount, double minimum, double maximum, double interval, double value, float sliderPos) noexcept;

private:
    juce::Image strip;
    int frames = 0;
    std::map<std::pair<int, int>, ScaledFilmStrip> scaledFrames; // by knob width and height
};
