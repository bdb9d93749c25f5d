/*
 * Plays a page change as two stretched images, driven by a clock the caller supplies. start stores
 * the images, the entry side and the start time; repeated advance calls turn elapsed time into
 * progress, which paint reads to place the new image. The caller keeps calling advance, with times
 * from the clock used for start, until it returns false.
 */
#include "editor/pages/PageSlideComponent.h"

PageSlideComponent::PageSlideComponent()
{
    setName ("Page slide");
    setInterceptsMouseClicks (true, true);
}

PageSlideComponent::~PageSlideComponent() = default;

PageSlideComponent::Direction PageSlideComponent::directionForPage (int page) noexcept
{
    switch (page)
    {
        case 0:
            return { -1, 0 };
        case 2:
            return { 1, 0 };
        default:
            return { 0, -1 };
    }
}

float PageSlideComponent::remainingOffset (float slideProgress) noexcept
{
    // Halfway through, at progress 0.5, 0.5^4 leaves 0.0625 of the distance to go.
    const float rest = 1.0f - slideProgress;
    return rest * rest * rest * rest;
}

void PageSlideComponent::start (juce::Image oldShot, juce::Image newShot, Direction from, double startTimeMs)
{
    oldSnapshot = std::move (oldShot);
    newSnapshot = std::move (newShot);
    direction = from;
    progress = 0.0f;
    startMs = startTimeMs;
    setVisible (true);
    repaint();
    toFront (false);
}

bool PageSlideComponent::advance (double nowMs)
{
    const double t = (nowMs - startMs) / durationMs;
    // A time before startMs holds the slide at its first frame and keeps it running.
    if (t < 0.0)
    {
        progress = 0.0f;
        repaint();
        return true;
    }

    progress = static_cast<float> (juce::jmin (t, 1.0));
    if (t >= 1.0)
    {
        finish();
        return false;
    }

    repaint();
    return true;
}

void PageSlideComponent::finish()
{
    setVisible (false);
    // paint skips null images, so a repaint after this draws nothing.
    oldSnapshot = {};
    newSnapshot = {};
}

void PageSlideComponent::paint (juce::Graphics& g)
{
    if (g.getClipBounds().isEmpty())
        return;

    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto drawStretched = [&g] (const juce::Image& image, juce::Rectangle<float> destination)
    {
        if (image.isNull())
            return;
        g.drawImageTransformed (image,
                                juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                    .getTransformToFit (image.getBounds().toFloat(), destination));
    };

    // The old page goes first so that the new one covers it.
    drawStretched (oldSnapshot, { 0.0f, 0.0f, width, height });

    // Entering from the left over a width of 800, x runs from -800 at progress 0 through -50 at
    // 0.5 to 0.
    const float offset = remainingOffset (progress);
    drawStretched (newSnapshot,
                   { width * static_cast<float> (direction.dirX) * offset,
                     height * static_cast<float> (direction.dirY) * offset,
                     width,
                     height });
}
