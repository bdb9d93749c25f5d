#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The picture of the lit amplifier grill, faded in and out on every timer tick while a signal
// plays. The picture spans the whole canvas but is lit only over the grill, so a change of the
// glow's opacity repaints only that part; the picture is drawn from a copy scaled once per size,
// with the opacity applied as it is drawn. (A component alpha would make the framework paint it
// into a layer of its own first and blend that: twice the work on every tick.)
class GrillGlowImage : public juce::ImageComponent
{
public:
    explicit GrillGlowImage (const juce::Image& glow);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The glow's opacity, 0..1; a change of its 8-bit value repaints the lit part.
    void setGlowAlpha (float alpha);
    float getGlowAlpha() const noexcept { return glowAlpha; }

    // The part of the component where the picture is not fully transparent.
    juce::Rectangle<int> getLitArea() const noexcept { return litArea; }

private:
    juce::Image glowPicture;
    juce::Rectangle<int> litPictureArea; // in the picture's pixels
    juce::Rectangle<int> litArea;        // in the component's pixels
    juce::Image scaledGlow;
    float glowAlpha = 0.0f;
};
