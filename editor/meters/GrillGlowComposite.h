#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// The lit part of the amplifier grill as the guitarist sees it: the editor's background with the
// glow laid over it at one 8-bit opacity, pre-blended into an opaque picture. Blitting it costs a
// fraction of what the framework's per-pixel blend of the glow over the window costs on every
// tick, and the result is the same to the last bit: the loop below is the framework's software
// blend of a premultiplied picture drawn with an opacity, written so that the compiler can run it
// on many bytes at once.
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

    // The framework's blend of one premultiplied channel over an opaque one, with the glow's
    // opacity as `multiplier` (0..256).
    static std::uint8_t blendChannel (std::uint8_t glowChannel,
                                      std::uint8_t glowAlpha,
                                      std::uint8_t background,
                                      unsigned multiplier) noexcept;
    // The multiplier that the framework's software renderer uses for an image drawn with an
    // 8-bit opacity, on every pixel of a row but the first one of the clip's run in that row
    // (the glow is transparent there); near full opacity it draws the picture unscaled (256).
    static unsigned multiplierFor (int alpha8) noexcept
    {
        const unsigned withinRun = (255u * static_cast<unsigned> (alpha8 + 1)) >> 8;
        return withinRun < 0xfe ? withinRun : 256u;
    }

private:
    int width = 0, height = 0;
    // Three bytes per pixel in the order of the composite's pixels (PixelRGB), rows packed.
    std::vector<std::uint8_t> backgroundBytes, glowBytes, glowAlphaBytes;
    juce::Image composite;
    int compositeAlpha = -1;
};
