#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A lamp drawn from two pictures, off and on, scaled to the component.
class LedLamp : public juce::Component
{
public:
    ~LedLamp() override;

    void paint (juce::Graphics& g) override;
    void setImages (const juce::Image& newOffImage, const juce::Image& newOnImage);

    juce::Image offImage, onImage;
    bool on = false;
};
