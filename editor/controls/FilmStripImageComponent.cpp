/*
 * Paints the current frame of a strip and, while the blend is above zero, the next frame over it.
 * setImage, setPosition and showFrame change the shared frame state and ask for a repaint; paint
 * reads it.
 */
#include "editor/controls/FilmStripImageComponent.h"

#include <cmath>

void FilmStripImageComponent::paint (juce::Graphics& g)
{
    if (!strip.isValid() || frames <= 0)
    {
        g.fillAll (juce::Colours::transparentBlack);
        return;
    }

    scaledFrames.draw (g, strip, frames, frameIndex, getLocalBounds());

    if (blend > 0.0f && frameIndex + 1 < frames)
    {
        g.setOpacity (blend);
        scaledFrames.draw (g, strip, frames, frameIndex + 1, getLocalBounds());
        g.setOpacity (1.0f);
    }
}

void FilmStripImageComponent::setImage (const juce::Image& newStrip, int frameCount)
{
    strip = newStrip;
    frames = frameCount < 2 ? 1 : frameCount;
    frameIndex = 0;
    repaint();
}

void FilmStripImageComponent::setPosition (float position)
{
    if (frames < 2)
        return;

    // NaN fails the comparison and gives 0.
    const float limited = position > 0.0f ? std::min (position, 1.0f) : 0.0f;
    // With 11 frames, position 0.37 gives x = 3.7: frame 3 is shown with frame 4 blended over it
    // at 0.7.
    const float x = static_cast<float> (frames - 1) * limited;
    const int index = std::min (static_cast<int> (std::floor (x)), frames - 1);
    const float newBlend = index + 1 >= frames ? 0.0f : juce::jlimit (0.0f, 1.0f, x - static_cast<float> (index));

    // The stored blend stays as it was on a skipped update, so small movements add up until they
    // reach the threshold.
    if (index == frameIndex && std::abs (newBlend - blend) < 0.02f)
        return;

    frameIndex = index;
    blend = newBlend;
    repaint();
}

void FilmStripImageComponent::showFrame (int index)
{
    if (index == frameIndex)
        return;
    frameIndex = index;
    repaint();
}

std::unique_ptr<FilmStripImageComponent> makeFilmStripImage()
{
    return std::make_unique<FilmStripImageComponent>();
}
