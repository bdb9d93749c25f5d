#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the contour equaliser's faders: a dark slotted track with scale ticks and a
// metal cap with grip lines.
class FaderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawLinearSlider (juce::Graphics& g,
                           int x,
                           int y,
                           int width,
                           int height,
                           float sliderPos,
                           float minSliderPos,
                           float maxSliderPos,
                           juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;
};
