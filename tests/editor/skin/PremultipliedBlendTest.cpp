/*
 * Compares the row blender with two references. The first test draws one picture over copies of
 * one background, once through juce::Graphics and once by unpacking it and blending row by row,
 * and counts the differing pixels. The second runs the row blender over many lengths and starts
 * and compares each byte with blendChannel. The random generators have fixed seeds, so a failure
 * repeats with the same pixels.
 */
#include "editor/skin/PremultipliedBlend.h"
#include "editor/support/PixelComparison.h"

#include <gtest/gtest.h>

// Our blend must give the framework's own pixels: a premultiplied picture drawn over an opaque
// image, then, for a dimmed pedal, a fill of black at alpha 0x73, inside any clip.

namespace
{
// Every alpha with colours up to it (premultiplied), and transparent and opaque runs.
juce::Image testPicture (juce::Image::PixelFormat format, int width, int height)
{
    juce::Image picture (format, width, height, true);
    juce::Random random (7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // With a width of 77, columns 0 to 8 are transparent and columns 69 to 76 opaque, so
            // both extremes occur as runs as well as among the random alphas between them.
            const auto alpha = (std::uint8_t) (x < 9 ? 0 : (x > width - 9 ? 255 : random.nextInt (256)));
            // nextInt excludes its bound, so alpha + 1 lets a channel reach alpha but not exceed
            // it.
            const auto channel = [&] { return (std::uint8_t) (alpha == 0 ? 0 : random.nextInt (alpha + 1)); };
            const auto r = channel(), g = channel(), b = channel();
            picture.setPixelAt (x, y, juce::Colour (juce::PixelARGB (alpha, r, g, b)));
        }
    return picture;
}

using pixel_comparison::differingPixels;
} // namespace

TEST (PremultipliedBlend, LaysAPictureOverAnOpaqueImageAsTheFrameworkDoes)
{
    // A full row is 77 * 3 = 231 bytes, seven blocks of thirty-two and seven bytes over, so the
    // unclipped cases also reach the end of a row that no wide step fits.
    constexpr int width = 77, height = 23;
    const juce::Point<int> at { 5, 3 };
    // The background leaves five columns on either side of the picture and three rows above and
    // below it, so a write outside the picture's area shows up as a difference.
    const auto background = pixel_comparison::opaqueNoise (width + 10, height + 6, 11);

    struct Case
    {
        juce::Image::PixelFormat format;
        bool dimmed;
        juce::RectangleList<int> clip;
    };
    juce::RectangleList<int> parts;
    // The rows of this part are 93 bytes long (64 + 16 + 13) and those of the next 111 (96 + 15).
    // The next part also runs down to row 28, past the picture's last row, 25.
    parts.add ({ 7, 4, 31, 9 });
    parts.add ({ 40, 10, 37, 19 });
    for (const auto& c : { Case { juce::Image::ARGB, false, {} },
                           Case { juce::Image::ARGB, true, {} },
                           Case { juce::Image::ARGB, true, parts },
                           Case { juce::Image::RGB, true, parts } })
    {
        const auto picture = testPicture (c.format, width, height);
        const auto area = juce::Rectangle<int> (width, height) + at;
        const auto clip = c.clip.isEmpty() ? juce::RectangleList<int> (area) : c.clip;

        auto framework = background.createCopy();
        {
            juce::Graphics g (framework);
            g.reduceClipRegion (clip);
            g.drawImageAt (picture, at.x, at.y);
            if (c.dimmed)
            {
                g.setColour (juce::Colour (0x73000000));
                g.fillRect (area);
            }
        }

        auto ours = background.createCopy();
        {
            premultiplied_blend::UnpackedPicture unpacked;
            unpacked.unpack (picture);
            const juce::Image::BitmapData out (ours, juce::Image::BitmapData::readWrite);
            for (auto part : clip)
            {
                // Without this cut, a part reaching past the picture would ask for rows that were
                // not unpacked: the second part keeps only rows 10 to 25.
                part = part.getIntersection (area);
                for (int y = part.getY(); y < part.getBottom(); ++y)
                {
                    auto* row = out.getPixelPointer (part.getX(), y);
                    // Bytes and alphas share this offset because the alphas are also laid out
                    // three to a pixel. A part starting at x = 7 begins two pixels into the
                    // picture, at byte 6.
                    const auto first = static_cast<size_t> (part.getX() - at.x) * 3;
                    // The row is both background and output, so blending in place is tested too.
                    // Dimming passes 256 - 115 = 141 as the darkening, where 256 means none.
                    premultiplied_blend::blendRow (unpacked.rowBytes (y - at.y) + first,
                                                   unpacked.rowAlphas (y - at.y) + first,
                                                   row,
                                                   row,
                                                   part.getWidth() * 3,
                                                   256u,
                                                   c.dimmed ? 256u - 0x73u : 256u);
                }
            }
        }

        EXPECT_EQ (differingPixels (ours, framework), 0)
            << "format " << (int) c.format << ", dimmed " << c.dimmed << ", clipped " << !c.clip.isEmpty();
        // Guards against both drawings leaving the background alone, which would also count as
        // equal. The limit is 1771 / 4 = 442 pixels, and the clipped parts cover 279 + 592 = 871.
        EXPECT_GT (differingPixels (ours, background), width * height / 4) << "the picture was laid on";
    }
}

// The wide loops (thirty-two and sixteen bytes) and the byte-wise rest must agree for any length
// and any start, with every multiplier and darkening that is used.
TEST (PremultipliedBlend, EveryRowLengthGivesTheBytewiseResult)
{
    juce::Random random (3);
    std::vector<std::uint8_t> picture (160), alpha (160), background (160);
    for (size_t i = 0; i < picture.size(); ++i)
    {
        alpha[i] = (std::uint8_t) random.nextInt (256);
        picture[i] = (std::uint8_t) random.nextInt (alpha[i] + 1);
        background[i] = (std::uint8_t) random.nextInt (256);
    }

    for (const auto& [multiplier, darken] : { std::pair { 256u, 256u }, { 129u, 256u }, { 1u, 141u }, { 254u, 141u } })
        for (int start : { 0, 1, 5 })
            for (int count = 0; count + start <= 150; ++count)
            {
                // The filler marks bytes that must stay untouched. Since start + count stops at
                // 150, at least ten of them follow the row, and a wide step that writes too far
                // changes them. With a count of 0 the whole buffer must keep the filler.
                std::vector<std::uint8_t> out (160, 0x5a);
                premultiplied_blend::blendRow (picture.data() + start,
                                               alpha.data() + start,
                                               background.data() + start,
                                               out.data() + start,
                                               count,
                                               multiplier,
                                               darken);
                int wrong = 0;
                for (int i = 0; i < 160; ++i)
                {
                    const auto k = (size_t) i;
                    const bool inside = i >= start && i < start + count;
                    const auto expected = inside ? premultiplied_blend::blendChannel (
                                              picture[k], alpha[k], background[k], multiplier, darken)
                                                 : (std::uint8_t) 0x5a;
                    wrong += out[k] != expected ? 1 : 0;
                }
                EXPECT_EQ (wrong, 0) << "multiplier " << multiplier << ", darken " << darken << ", start " << start
                                     << ", count " << count;
            }
}
