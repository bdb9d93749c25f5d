#include "editor/meters/GrillGlowImage.h"

#include <cmath>

namespace
{
juce::Rectangle<int> nonTransparentBounds (const juce::Image& image)
{
    if (!image.isValid() || image.getFormat() != juce::Image::ARGB)
        return image.getBounds();

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto* alpha = pixels.getLinePointer (y) + juce::PixelARGB::indexA;
        for (int x = 0; x < image.getWidth(); ++x, alpha += pixels.pixelStride)
            if (*alpha != 0)
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    }
    if (right < left)
        return {};
    return { left, top, right - left + 1, bottom - top + 1 };
}
} // namespace

GrillGlowImage::GrillGlowImage (const juce::Image& glow)
    : glowPicture (glow)
{
    if (glow.isValid())
        setImage (glow, juce::RectanglePlacement::stretchToFit);
    setInterceptsMouseClicks (false, false);
}

void GrillGlowImage::resized()
{
    scaledGlow = {};
    litArea = {};
    composite.reset();
    if (!glowPicture.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return;

    scaledGlow = glowPicture.rescaled (getWidth(), getHeight(), juce::Graphics::highResamplingQuality);
    // One transparent pixel around the lit part: where a repaint of it starts a row, the
    // renderer blends with a slightly different opacity (see GrillGlowComposite).
    litArea = nonTransparentBounds (scaledGlow).expanded (1).getIntersection (getLocalBounds());
}

void GrillGlowImage::setBackdrop (const juce::Image& picture, juce::Point<int> glowOrigin)
{
    composite.setSources (picture, litArea + glowOrigin, scaledGlow, litArea);
    repaint (litArea);
}

int GrillGlowImage::eightBitAlpha() const noexcept
{
    // What the renderer makes of the opacity below.
    return juce::Colours::black.withAlpha (glowAlpha).getAlpha();
}

bool GrillGlowImage::paintsOpaquely (const juce::Graphics& g) const
{
    // The composite holds pixels at the component's own size: a scaled context (a high-density
    // display, a scaled snapshot) resamples, so there the glow is blended the ordinary way.
    return composite.isReady() && eightBitAlpha() > 0
           && g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;
}

juce::Rectangle<int> GrillGlowImage::getOpaqueArea (const juce::Graphics& g) const
{
    return paintsOpaquely (g) ? litArea : juce::Rectangle<int>();
}

void GrillGlowImage::paint (juce::Graphics& g)
{
    if (!scaledGlow.isValid() || eightBitAlpha() == 0)
        return;
    if (paintsOpaquely (g))
    {
        g.drawImageAt (composite.at (eightBitAlpha()), litArea.getX(), litArea.getY());
        return;
    }
    g.setOpacity (glowAlpha);
    g.drawImageAt (scaledGlow, 0, 0);
}

void GrillGlowImage::setGlowAlpha (float alpha)
{
    alpha = juce::jlimit (0.0f, 1.0f, alpha);
    const bool visibleChange = std::lround (alpha * 255.0f) != std::lround (glowAlpha * 255.0f);
    glowAlpha = alpha;
    if (visibleChange)
        repaint (litArea);
}
