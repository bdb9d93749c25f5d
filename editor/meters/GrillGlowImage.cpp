#include "editor/meters/GrillGlowImage.h"

#include <cmath>

namespace
{
juce::Rectangle<int> nonTransparentBounds (const juce::Image& image)
{
    if (!image.isValid())
        return {};

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getAlpha() != 0)
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    if (right < left)
        return {};
    return { left, top, right - left + 1, bottom - top + 1 };
}
} // namespace

GrillGlowImage::GrillGlowImage (const juce::Image& glow)
    : glowPicture (glow),
      litPictureArea (nonTransparentBounds (glow))
{
    if (glow.isValid())
        setImage (glow, juce::RectanglePlacement::stretchToFit);
    setInterceptsMouseClicks (false, false);
}

void GrillGlowImage::resized()
{
    scaledGlow = {};
    litArea = {};
    if (!glowPicture.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return;

    scaledGlow = glowPicture.rescaled (getWidth(), getHeight(), juce::Graphics::highResamplingQuality);
    const auto sx = static_cast<float> (getWidth()) / static_cast<float> (glowPicture.getWidth());
    const auto sy = static_cast<float> (getHeight()) / static_cast<float> (glowPicture.getHeight());
    litArea = litPictureArea.toFloat()
                  .transformedBy (juce::AffineTransform::scale (sx, sy))
                  .getSmallestIntegerContainer()
                  .expanded (1)
                  .getIntersection (getLocalBounds());
}

void GrillGlowImage::paint (juce::Graphics& g)
{
    if (!scaledGlow.isValid() || glowAlpha <= 0.0f)
        return;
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
