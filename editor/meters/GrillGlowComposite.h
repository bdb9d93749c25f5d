#pragma once

#include "editor/skin/PremultipliedBlend.h"

#include <juce_graphics/juce_graphics.h>

// The lit part of the amplifier grill as the guitarist sees it: the editor's background with the
// glow laid over it at one 8-bit opacity, pre-blended into an opaque picture. Blitting it costs a
// fraction of what the framework's per-pixel blend of the glow over the window costs on every
// tick, and the result is the same to the last bit.
class GrillGlowComposite
{
public:
    // Takes the background under the lit area (`backdropArea` of `backdrop`) and the glow over it
    // (`glowArea` of `glow`, the same size). Holds nothing, and isReady() is false, when either
    // area does not lie inside its picture or the background is not opaque there.
    void setSources (const juce::Image& backdrop,
                     juce::Rectangle<int> backdropArea,
                     const juce::Image& glow,
                     juce::Rectangle<int> glowArea);
    void reset();

    bool isReady() const noexcept { return width > 0; }

    // The composite at this 8-bit glow opacity (1..255); computed only when it differs from the
    // opacity of the last call.
    const juce::Image& at (int alpha8);

private:
    int width = 0, height = 0;
    premultiplied_blend::UnpackedPicture background, glow;
    juce::Image composite;
    int compositeAlpha = -1;
};
