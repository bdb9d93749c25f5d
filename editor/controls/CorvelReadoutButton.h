#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The flat readout face of the Mono/Stereo buttons and the board's slot name boxes: a faint
// rounded box with bold centred text, bright when highlighted, faint and smaller when dimmed.
void drawReadout (
    juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool highlighted, bool dimmed);

// A text button drawn as a readout: the button that is on (toggled) is drawn bright, brighter
// under the mouse, while pressed or focused; a button that is off is dimmed.
class CorvelReadoutButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
