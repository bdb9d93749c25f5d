#pragma once

#include "editor/meters/GrillGlowComposite.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The picture of the lit amplifier grill, faded in and out on every timer tick while a signal
// plays. The picture spans the whole canvas but is lit only over the grill, so a change of the
// glow's opacity repaints only that part; the picture is drawn from a copy scaled once per size,
// with the opacity applied as it is drawn. (A component alpha would make the framework paint it
// into a layer of its own first and blend that: twice the work on every tick.)
// Given the background that the editor draws under it (setBackdrop), the glow paints its lit part
// opaquely from a pre-blended composite of background and glow, so that the editor can leave that
// part of its background out: the glow is the editor's bottom-most child, so nothing lies between.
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

    // The picture under the glow, at the size it is drawn, with the glow's top-left corner at
    // `glowOrigin` in it. A new size of the glow drops it, so set it after placing the glow.
    void setBackdrop (const juce::Image& picture, juce::Point<int> glowOrigin);
    // The part of the component that paint() covers opaquely in this context (empty when the
    // glow is blended over what lies under it: unlit, without a backdrop, or drawn scaled).
    juce::Rectangle<int> getOpaqueArea (const juce::Graphics& g) const;

private:
    int eightBitAlpha() const noexcept;
    bool paintsOpaquely (const juce::Graphics& g) const;

    juce::Image glowPicture;
    juce::Rectangle<int> litArea;
    juce::Image scaledGlow;
    float glowAlpha = 0.0f;
    GrillGlowComposite composite;
};
