/*
 * Places, shows and hides the tuner and its backdrop. create adds both to the editor, layout sets
 * their resting bounds, and update then compares the processor's flag with the last one seen and
 * moves the tuner along its slide. Time comes in as an argument, so the slide depends only on the
 * clock that the caller passes.
 */
#include "editor/tuner/TunerOverlay.h"

#include "editor/tuner/TunerSlide.h"
#include "processor/GRIMHALDEAudioProcessor.h"

namespace
{
constexpr int pageBandDesignY = 200;
}

void TunerOverlay::create (EditorContext& context)
{
    tunerDimmer = std::make_unique<TunerDimmerComponent>();
    // Added before the tuner so that the tuner is drawn above it.
    context.editor.addAndMakeVisible (*tunerDimmer);
    tuner = std::make_unique<RackTunerComponent> (context.processor);
    context.editor.addAndMakeVisible (*tuner);
}

juce::Rectangle<int> TunerOverlay::pageBandBounds (const EditorContext& context)
{
    const int y = context.canvas.toPixels (static_cast<float> (pageBandDesignY)) + context.canvas.offsetY;
    const int height = context.editor.getHeight() - y;
    // An editor that ends above the band gives an empty rectangle, not a negative height.
    return { 0, y, context.editor.getWidth(), height < 1 ? 0 : height };
}

void TunerOverlay::layout (const EditorContext& context)
{
    if (tuner != nullptr)
        tuner->setBounds (context.canvas.toScreenBounds (
            { TunerSlide::designX, TunerSlide::restingDesignY, TunerSlide::designWidth, TunerSlide::designHeight }));
    if (tunerDimmer != nullptr)
        tunerDimmer->setBounds (pageBandBounds (context));
}

bool TunerOverlay::update (const EditorContext& context, double nowMs)
{
    const bool on = context.processor.tunerActive.load (std::memory_order_relaxed);
    if (on != tunerShown)
    {
        tunerShown = on;
        tunerSlideRunning = on;
        tunerSlideStartMs = nowMs;
    }

    // Bounds are set before the tuner becomes visible: at elapsed 0 it sits at design y -180, so
    // it does not flash at its resting place.
    if (on && tuner != nullptr)
    {
        const double elapsed = nowMs - tunerSlideStartMs;
        tuner->setBounds (context.canvas.toScreenBounds ({ TunerSlide::designX,
                                                           TunerSlide::designYAfter (elapsed),
                                                           TunerSlide::designWidth,
                                                           TunerSlide::designHeight }));
        tunerSlideRunning = TunerSlide::progressAfter (elapsed) < 1.0;
    }

    if (tunerDimmer != nullptr)
        tunerDimmer->setVisible (on);
    if (tuner != nullptr)
        tuner->setVisible (on);
    return on;
}
