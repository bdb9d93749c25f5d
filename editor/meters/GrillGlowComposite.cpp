/*
 * Caches one opaque blend of background and glow. setSources checks and unpacks both pictures, and
 * at() blends them row by row when the opacity changes. A non-zero width marks the object as
 * ready, so it is set only after every check has passed; refused sources leave the object empty.
 */
#include "editor/meters/GrillGlowComposite.h"

#include <algorithm>

namespace
{
bool holds (const juce::Image& image, juce::Rectangle<int> area)
{
    return image.isValid() && !area.isEmpty() && image.getBounds().contains (area);
}
} // namespace

void GrillGlowComposite::reset()
{
    width = height = 0;
    background.clear();
    glow.clear();
    composite = {};
    // No real opacity equals -1, so the first at() after new sources always blends.
    compositeAlpha = -1;
}

void GrillGlowComposite::setSources (const juce::Image& backdrop,
                                     juce::Rectangle<int> backdropArea,
                                     const juce::Image& glowPicture,
                                     juce::Rectangle<int> glowArea)
{
    reset();
    if (!holds (backdrop, backdropArea) || !holds (glowPicture, glowArea)
        || backdropArea.getWidth() != glowArea.getWidth() || backdropArea.getHeight() != glowArea.getHeight()
        || glowPicture.getFormat() != juce::Image::ARGB || backdrop.getFormat() == juce::Image::SingleChannel)
        return;

    background.unpack (backdrop.getClippedImage (backdropArea));
    // A background that is not opaque would let what lies under it show through.
    if (std::any_of (background.alphas.begin(), background.alphas.end(), [] (std::uint8_t a) { return a != 255; }))
    {
        reset();
        return;
    }
    glow.unpack (glowPicture.getClippedImage (glowArea));
    width = glowArea.getWidth();
    height = glowArea.getHeight();
    composite = juce::Image (juce::Image::RGB, width, height, false);
}

const juce::Image& GrillGlowComposite::at (int alpha8)
{
    // Without sources this returns a null image. The reference stays tied to the member, whose
    // pixels the next call with another opacity overwrites.
    if (!isReady() || alpha8 == compositeAlpha)
        return composite;

    compositeAlpha = alpha8;
    const juce::Image::BitmapData out (composite, juce::Image::BitmapData::writeOnly);
    // The glow is transparent where the first pixel of a run falls.
    const auto multiplier = premultiplied_blend::runMultiplier (alpha8);
    // The length passed to the blend counts colour bytes, not pixels: a row of 100 pixels passes
    // 300.
    for (int y = 0; y < height; ++y)
        premultiplied_blend::blendRow (glow.rowBytes (y),
                                       glow.rowAlphas (y),
                                       background.rowBytes (y),
                                       out.getLinePointer (y),
                                       width * 3,
                                       multiplier);
    return composite;
}
