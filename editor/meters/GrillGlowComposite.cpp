#include "editor/meters/GrillGlowComposite.h"

#if defined(__SSE2__)
    #include <emmintrin.h>
#endif

namespace
{
constexpr int rgbIndices[] = { juce::PixelRGB::indexR, juce::PixelRGB::indexG, juce::PixelRGB::indexB };
constexpr int argbIndices[] = { juce::PixelARGB::indexR, juce::PixelARGB::indexG, juce::PixelARGB::indexB };

bool holds (const juce::Image& image, juce::Rectangle<int> area)
{
    return image.isValid() && !area.isEmpty() && image.getBounds().contains (area);
}

// One row of `count` bytes; every array holds three bytes per pixel in the composite's order.
// Sixteen bytes at a time where the processor can (every x86-64 one can): the products fit in
// 16 bits, and packing with unsigned saturation is the renderer's limit to 255.
void blendRow (const std::uint8_t* __restrict glow,
               const std::uint8_t* __restrict glowAlpha,
               const std::uint8_t* __restrict background,
               std::uint8_t* __restrict out,
               int count,
               unsigned multiplier) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    const auto zero = _mm_setzero_si128();
    const auto factor = _mm_set1_epi16 (static_cast<short> (multiplier));
    const auto full = _mm_set1_epi16 (256);
    const auto blendHalf = [&] (__m128i glowPart, __m128i alphaPart, __m128i backgroundPart)
    {
        const auto scaledGlow = _mm_srli_epi16 (_mm_mullo_epi16 (glowPart, factor), 8);
        const auto cover = _mm_srli_epi16 (_mm_mullo_epi16 (alphaPart, factor), 8);
        const auto shown = _mm_srli_epi16 (_mm_mullo_epi16 (backgroundPart, _mm_sub_epi16 (full, cover)), 8);
        return _mm_add_epi16 (scaledGlow, shown);
    };
    for (; i + 16 <= count; i += 16)
    {
        const auto g = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (glow + i));
        const auto a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (glowAlpha + i));
        const auto b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (background + i));
        const auto low = blendHalf (_mm_unpacklo_epi8 (g, zero), _mm_unpacklo_epi8 (a, zero), _mm_unpacklo_epi8 (b, zero));
        const auto high = blendHalf (_mm_unpackhi_epi8 (g, zero), _mm_unpackhi_epi8 (a, zero), _mm_unpackhi_epi8 (b, zero));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + i), _mm_packus_epi16 (low, high));
    }
#endif
    for (; i < count; ++i)
        out[i] = GrillGlowComposite::blendChannel (glow[i], glowAlpha[i], background[i], multiplier);
}
} // namespace

std::uint8_t GrillGlowComposite::blendChannel (std::uint8_t glowChannel,
                                               std::uint8_t glowAlpha,
                                               std::uint8_t background,
                                               unsigned multiplier) noexcept
{
    const unsigned glowPart = (multiplier * glowChannel) >> 8;
    const unsigned cover = (multiplier * glowAlpha) >> 8;
    const unsigned sum = glowPart + ((background * (256u - cover)) >> 8);
    return static_cast<std::uint8_t> (sum > 255u ? 255u : sum);
}

void GrillGlowComposite::reset()
{
    width = height = 0;
    backgroundBytes.clear();
    glowBytes.clear();
    glowAlphaBytes.clear();
    composite = {};
    compositeAlpha = -1;
}

void GrillGlowComposite::setSources (const juce::Image& backdrop,
                                     juce::Rectangle<int> backdropArea,
                                     const juce::Image& glow,
                                     juce::Rectangle<int> glowArea)
{
    reset();
    if (!holds (backdrop, backdropArea) || !holds (glow, glowArea) || backdropArea.getWidth() != glowArea.getWidth()
        || backdropArea.getHeight() != glowArea.getHeight() || glow.getFormat() != juce::Image::ARGB
        || backdrop.getFormat() == juce::Image::SingleChannel)
        return;

    const int w = glowArea.getWidth(), h = glowArea.getHeight();
    const auto count = static_cast<size_t> (w) * static_cast<size_t> (h) * 3;
    backgroundBytes.resize (count);
    glowBytes.resize (count);
    glowAlphaBytes.resize (count);

    const juce::Image::BitmapData under (backdrop, backdropArea.getX(), backdropArea.getY(), w, h);
    const juce::Image::BitmapData over (glow, glowArea.getX(), glowArea.getY(), w, h);
    const bool backdropHasAlpha = backdrop.getFormat() == juce::Image::ARGB;
    const auto* backdropIndices = backdropHasAlpha ? argbIndices : rgbIndices;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto* below = under.getPixelPointer (x, y);
            const auto* above = over.getPixelPointer (x, y);
            // A background that is not opaque would let what lies under it show through.
            if (backdropHasAlpha && below[juce::PixelARGB::indexA] != 255)
            {
                reset();
                return;
            }
            const auto pixel = (static_cast<size_t> (y) * static_cast<size_t> (w) + static_cast<size_t> (x)) * 3;
            for (int c = 0; c < 3; ++c)
            {
                const auto k = pixel + static_cast<size_t> (rgbIndices[c]);
                backgroundBytes[k] = below[backdropIndices[c]];
                glowBytes[k] = above[argbIndices[c]];
                glowAlphaBytes[k] = above[juce::PixelARGB::indexA];
            }
        }
    width = w;
    height = h;
    composite = juce::Image (juce::Image::RGB, w, h, false);
}

const juce::Image& GrillGlowComposite::at (int alpha8)
{
    if (!isReady() || alpha8 == compositeAlpha)
        return composite;

    compositeAlpha = alpha8;
    const juce::Image::BitmapData out (composite, juce::Image::BitmapData::writeOnly);
    const auto rowBytes = static_cast<size_t> (width) * 3;
    const auto multiplier = multiplierFor (alpha8);
    for (int y = 0; y < height; ++y)
    {
        const auto offset = static_cast<size_t> (y) * rowBytes;
        blendRow (glowBytes.data() + offset,
                  glowAlphaBytes.data() + offset,
                  backgroundBytes.data() + offset,
                  out.getLinePointer (y),
                  static_cast<int> (rowBytes),
                  multiplier);
    }
    return composite;
}
