/*
 * Draws a rotary slider as one frame of a strip: drawRotarySlider asks frameFor for the index,
 * then paints through a ScaledFilmStrip kept for that width and height. Until a valid strip is
 * set, the JUCE V4 drawing is used.
 */
#include "editor/controls/FilmStripLookAndFeel.h"

#include <cmath>

FilmStripLookAndFeel::~FilmStripLookAndFeel() = default;

void FilmStripLookAndFeel::setFilmStrip (const juce::Image& newStrip, int frameCount)
{
    strip = newStrip;
    frames = frameCount;
    // Entries for sizes that are not drawn again would otherwise go on holding the old strip's
    // pictures.
    scaledFrames.clear();
}

int FilmStripLookAndFeel::frameFor (
    int frameCount, double minimum, double maximum, double interval, double value, float sliderPos) noexcept
{
    // A range of 1 to 5 in steps of 1 with 5 frames qualifies, and value 3 shows frame 2. Going by
    // the value keeps a skewed slider on the right frame.
    const bool wholeSteps = interval >= 1.0 && interval == std::floor (interval) && minimum == std::floor (minimum)
                            && static_cast<int> (std::round (maximum - minimum)) + 1 == frameCount;

    int frame = 0;
    if (wholeSteps)
    {
        frame = static_cast<int> (std::round (value)) - static_cast<int> (std::round (minimum));
    }
    else
    {
        // NaN fails both comparisons and gives 0.
        const double position = sliderPos > 0.0f ? std::min (1.0, static_cast<double> (sliderPos)) : 0.0;
        // With 129 frames, position 0.25 gives frame 32.
        frame = static_cast<int> (std::round ((frameCount - 1) * position));
    }

    // The limits need a frameCount of at least 1, which drawRotarySlider checks before calling.
    return juce::jlimit (0, frameCount - 1, frame);
}

void FilmStripLookAndFeel::drawRotarySlider (juce::Graphics& g,
                                             int x,
                                             int y,
                                             int width,
                                             int height,
                                             float sliderPos,
                                             float rotaryStartAngle,
                                             float rotaryEndAngle,
                                             juce::Slider& slider)
{
    if (!strip.isValid() || frames <= 0)
    {
        juce::LookAndFeel_V4::drawRotarySlider (
            g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    const auto& range = slider.getRange();
    const int frame =
        frameFor (frames, range.getStart(), range.getEnd(), slider.getInterval(), slider.getValue(), sliderPos);

    // One look draws knobs of a few sizes; a window being resized passes through many.
    constexpr size_t keptSizes = 8;
    const auto size = std::make_pair (width, height);
    // A ninth size empties the map; a size already kept does not.
    if (scaledFrames.size() >= keptSizes && scaledFrames.count (size) == 0)
        scaledFrames.clear();
    scaledFrames[size].draw (g, strip, frames, frame, { x, y, width, height });
}
