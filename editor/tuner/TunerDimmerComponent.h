#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The dark backdrop behind the tuner: darkens what lies under it and lets every click through.
class TunerDimmerComponent : public juce::Component
{
public:
    TunerDimmerComponent();

    void paint (juce::Graphics& g) override;

    static constexpr juce::uint32 backdropColour = 0xa8000000; // black at alpha 168
};
