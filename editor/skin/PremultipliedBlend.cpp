#include "editor/skin/PremultipliedBlend.h"

#include "dsp/blocks/ProcessorFeatures.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GRIMHALDE_BLEND_AVX2 1
#endif

namespace premultiplied_blend
{
namespace
{
constexpr int rgbIndices[] = { juce::PixelRGB::indexR, juce::PixelRGB::indexG, juce::PixelRGB::indexB };
constexpr int argbIndices[] = { juce::PixelARGB::indexR, juce::PixelARGB::indexG, juce::PixelARGB::indexB };
} // namespace

std::uint8_t blendChannel (std::uint8_t pictureChannel,
                           std::uint8_t pictureAlpha,
                           std::uint8_t background,
                           unsigned multiplier,
                           unsigned darken) noexcept
{
    const unsigned picturePart = (multiplier * pictureChannel) >> 8;
    const unsigned cover = (multiplier * pictureAlpha) >> 8;
    const unsigned sum = picturePart + ((background * (256u - cover)) >> 8);
    const unsigned clamped = sum > 255u ? 255u : sum;
    return static_cast<std::uint8_t> ((clamped * darken) >> 8);
}

#if GRIMHALDE_BLEND_AVX2
// The sixteen-byte loop below on thirty-two bytes at once, where the processor has AVX2. Unpacking
// and packing work within each half, so the bytes come back in their order. Written without
// lambdas: they would not inherit the target.
__attribute__ ((target ("avx2"))) static inline __m256i
blendHalfAvx2 (__m256i picturePart, __m256i alphaPart, __m256i backgroundPart, __m256i factor, __m256i darkening)
{
    const auto full = _mm256_set1_epi16 (256);
    const auto limit = _mm256_set1_epi16 (255);
    const auto scaled = _mm256_srli_epi16 (_mm256_mullo_epi16 (picturePart, factor), 8);
    const auto cover = _mm256_srli_epi16 (_mm256_mullo_epi16 (alphaPart, factor), 8);
    const auto shown = _mm256_srli_epi16 (_mm256_mullo_epi16 (backgroundPart, _mm256_sub_epi16 (full, cover)), 8);
    const auto sum = _mm256_min_epi16 (_mm256_add_epi16 (scaled, shown), limit);
    return _mm256_srli_epi16 (_mm256_mullo_epi16 (sum, darkening), 8);
}

__attribute__ ((target ("avx2"))) static int blendWideAvx2 (const std::uint8_t* picture,
                                                            const std::uint8_t* pictureAlpha,
                                                            const std::uint8_t* background,
                                                            std::uint8_t* out,
                                                            int count,
                                                            unsigned multiplier,
                                                            unsigned darken) noexcept
{
    const auto zero = _mm256_setzero_si256();
    const auto factor = _mm256_set1_epi16 (static_cast<short> (multiplier));
    const auto darkening = _mm256_set1_epi16 (static_cast<short> (darken));
    int i = 0;
    for (; i + 32 <= count; i += 32)
    {
        const auto p = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (picture + i));
        const auto a = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (pictureAlpha + i));
        const auto b = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (background + i));
        const auto low = blendHalfAvx2 (_mm256_unpacklo_epi8 (p, zero),
                                        _mm256_unpacklo_epi8 (a, zero),
                                        _mm256_unpacklo_epi8 (b, zero),
                                        factor,
                                        darkening);
        const auto high = blendHalfAvx2 (_mm256_unpackhi_epi8 (p, zero),
                                         _mm256_unpackhi_epi8 (a, zero),
                                         _mm256_unpackhi_epi8 (b, zero),
                                         factor,
                                         darkening);
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (out + i), _mm256_packus_epi16 (low, high));
    }
    return i;
}
#endif

// The products fit in 16 bits, and packing with unsigned saturation is the renderer's limit to 255.
void blendRow (const std::uint8_t* picture,
               const std::uint8_t* pictureAlpha,
               const std::uint8_t* background,
               std::uint8_t* out,
               int count,
               unsigned multiplier,
               unsigned darken) noexcept
{
    int i = 0;
#if GRIMHALDE_BLEND_AVX2
    if (morvak::dsp::hasAvx2)
        i = blendWideAvx2 (picture, pictureAlpha, background, out, count, multiplier, darken);
#endif
#if defined(__SSE2__)
    const auto zero = _mm_setzero_si128();
    const auto factor = _mm_set1_epi16 (static_cast<short> (multiplier));
    const auto darkening = _mm_set1_epi16 (static_cast<short> (darken));
    const auto full = _mm_set1_epi16 (256);
    const auto limit = _mm_set1_epi16 (255);
    const auto blendHalf = [&] (__m128i picturePart, __m128i alphaPart, __m128i backgroundPart)
    {
        const auto scaled = _mm_srli_epi16 (_mm_mullo_epi16 (picturePart, factor), 8);
        const auto cover = _mm_srli_epi16 (_mm_mullo_epi16 (alphaPart, factor), 8);
        const auto shown = _mm_srli_epi16 (_mm_mullo_epi16 (backgroundPart, _mm_sub_epi16 (full, cover)), 8);
        const auto sum = _mm_min_epi16 (_mm_add_epi16 (scaled, shown), limit);
        return _mm_srli_epi16 (_mm_mullo_epi16 (sum, darkening), 8);
    };
    for (; i + 16 <= count; i += 16)
    {
        const auto p = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (picture + i));
        const auto a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (pictureAlpha + i));
        const auto b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (background + i));
        const auto low =
            blendHalf (_mm_unpacklo_epi8 (p, zero), _mm_unpacklo_epi8 (a, zero), _mm_unpacklo_epi8 (b, zero));
        const auto high =
            blendHalf (_mm_unpackhi_epi8 (p, zero), _mm_unpackhi_epi8 (a, zero), _mm_unpackhi_epi8 (b, zero));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (out + i), _mm_packus_epi16 (low, high));
    }
#endif
    for (; i < count; ++i)
        out[i] = blendChannel (picture[i], pictureAlpha[i], background[i], multiplier, darken);
}

void UnpackedPicture::clear()
{
    width = height = 0;
    bytes.clear();
    alphas.clear();
}

void UnpackedPicture::unpack (const juce::Image& picture)
{
    clear();
    if (!picture.isValid() || picture.getFormat() == juce::Image::SingleChannel)
        return;

    const int w = picture.getWidth(), h = picture.getHeight();
    const auto count = static_cast<size_t> (w) * static_cast<size_t> (h) * 3;
    bytes.resize (count);
    alphas.resize (count);

    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    const bool hasAlpha = picture.getFormat() == juce::Image::ARGB;
    const auto* indices = hasAlpha ? argbIndices : rgbIndices;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto* pixel = pixels.getPixelPointer (x, y);
            const auto alpha = hasAlpha ? pixel[juce::PixelARGB::indexA] : std::uint8_t { 255 };
            const auto first = (static_cast<size_t> (y) * static_cast<size_t> (w) + static_cast<size_t> (x)) * 3;
            for (int c = 0; c < 3; ++c)
            {
                const auto k = first + static_cast<size_t> (rgbIndices[c]);
                bytes[k] = pixel[indices[c]];
                alphas[k] = alpha;
            }
        }
    width = w;
    height = h;
}
} // namespace premultiplied_blend
