#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The page-change animation: a snapshot of the new page eases in over a snapshot of the old one,
// from the side the new page lies on, in 300 ms with a quartic ease-out. It sits on top of the
// page area while it runs and takes the clicks there, so a half-slid page cannot be clicked.
class PageSlideComponent : public juce::Component
{
public:
    struct Direction
    {
        int dirX = 0;
        int dirY = 0;
    };

    PageSlideComponent();
    ~PageSlideComponent() override;

    void paint (juce::Graphics& g) override;

    // Shows the slide from oldShot to newShot, entering from direction, started at startTimeMs.
    void start (juce::Image oldShot, juce::Image newShot, Direction from, double startTimeMs);

    // One animation step at the given time: the progress follows the elapsed time; at 300 ms the
    // slide finishes. Returns whether the slide still runs.
    bool advance (double nowMs);

    // Ends a slide: hidden, snapshots released.
    void finish();

    // Where the new page enters from: board from the left, amplifier from the top, effects from the right.
    static Direction directionForPage (int page) noexcept;

    // The new page's offset as a fraction of the area: (1 - progress)^4.
    static float remainingOffset (float progress) noexcept;

    static constexpr double durationMs = 300.0;

    Direction direction;
    float progress = 0.0f;
    double startMs = 0.0;
    juce::Image oldSnapshot;
    juce::Image newSnapshot;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageSlideComponent)
};
