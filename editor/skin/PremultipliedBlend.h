#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// The framework's software blend of a premultiplied picture over an opaque (RGB) image, run on
// sixteen bytes at once (thirty-two where the processor has AVX2), to the same bits. The picture
// is first unpacked into the byte order of the opaque image, three bytes a pixel with the pixel's
// alpha beside each byte.
namespace premultiplied_blend
{
// One channel: the picture's premultiplied byte with its alpha over the background byte, at the
// picture's opacity as `multiplier` (256 = opaque as drawn, less for a picture drawn with an
// opacity), then darkened as a fill of opaque black at alpha 256 - `darken` darkens (256 = none).
std::uint8_t blendChannel (std::uint8_t pictureChannel,
                           std::uint8_t pictureAlpha,
                           std::uint8_t background,
                           unsigned multiplier,
                           unsigned darken = 256) noexcept;

// `count` bytes (three a pixel): `out` may be `background`.
void blendRow (const std::uint8_t* picture,
               const std::uint8_t* pictureAlpha,
               const std::uint8_t* background,
               std::uint8_t* out,
               int count,
               unsigned multiplier,
               unsigned darken = 256) noexcept;

// The multipliers the framework's software renderer blends an image drawn with an 8-bit opacity
// with: inside a clip of rectangles, and on the first pixel of each run of an edge-table clip,
// one; on the rest of such a run another; near full opacity it draws the picture unscaled (256).
inline unsigned firstPixelMultiplier (int alpha8) noexcept
{
    return static_cast<unsigned> (alpha8 + 1);
}
inline unsigned runMultiplier (int alpha8) noexcept
{
    const unsigned withinRun = (255u * static_cast<unsigned> (alpha8 + 1)) >> 8;
    return withinRun < 0xfe ? withinRun : 256u;
}

// A picture unpacked for blendRow: RGB pictures count as opaque.
struct UnpackedPicture
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes, alphas; // rows packed, three bytes a pixel in PixelRGB order

    void unpack (const juce::Image& picture);
    void clear();
    bool isEmpty() const noexcept { return width <= 0 || height <= 0; }
    const std::uint8_t* rowBytes (int y) const noexcept { return bytes.data() + rowOffset (y); }
    const std::uint8_t* rowAlphas (int y) const noexcept { return alphas.data() + rowOffset (y); }

private:
    size_t rowOffset (int y) const noexcept { return static_cast<size_t> (y) * static_cast<size_t> (width) * 3; }
};
} // namespace premultiplied_blend
