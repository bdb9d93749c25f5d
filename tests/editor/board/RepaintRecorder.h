#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Stands in for the window an editor sits in: collects every area the editor and its children
// ask to repaint, and paints just those areas through the component tree as a window peer does
// (one image of the areas' bounds, clipped to the areas themselves).
class RepaintRecorder : public juce::Component
{
public:
    explicit RepaintRecorder (juce::Component& content) : shown (content)
    {
        setCachedComponentImage (new Recording (*this));
        setBounds (content.getBounds().withZeroOrigin());
        addAndMakeVisible (content);
        setVisible (true);
        clear();
    }

    ~RepaintRecorder() override
    {
        removeChildComponent (&shown);
        setCachedComponentImage (nullptr);
    }

    void clear() { requested.clear(); }
    const juce::RectangleList<int>& requestedAreas() const noexcept { return requested; }

    // Paints the requested areas into target (window-sized) and forgets them.
    void paintRequestedInto (juce::Image& target)
    {
        auto areas = requested;
        requested.clear();
        areas.clipTo (getLocalBounds());

        if (areas.isEmpty())
            return;

        juce::Graphics g (target);
        g.reduceClipRegion (areas);
        shown.paintEntireComponent (g, true);
    }

    // The same, into an image of the areas' bounds only, as a window peer paints.
    void paintRequested()
    {
        auto areas = requested;
        requested.clear();
        areas.clipTo (getLocalBounds());
        const auto bounds = areas.getBounds();

        if (bounds.isEmpty())
            return;

        if (scratch.getWidth() < bounds.getWidth() || scratch.getHeight() < bounds.getHeight())
            scratch = juce::Image (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), false);

        areas.offsetAll (-bounds.getPosition());
        juce::LowLevelGraphicsSoftwareRenderer context (scratch, -bounds.getPosition(), areas);
        juce::Graphics g (context);
        shown.paintEntireComponent (g, true);
    }

private:
    struct Recording : public juce::CachedComponentImage
    {
        explicit Recording (RepaintRecorder& r) : recorder (r) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            recorder.requested.add (recorder.getLocalBounds());
            return false;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            recorder.requested.add (area);
            return false;
        }
        void releaseResources() override {}

        RepaintRecorder& recorder;
    };

    juce::Component& shown;
    juce::RectangleList<int> requested;
    juce::Image scratch;
};
