// The editor timer's display steps: tab lamps, profile LEDs, the page slide, the tuner overlay,
// the four meters and the grill glow; and the tuner overlay's placement and order.

#include "editor/GRIMHALDEAudioProcessorEditor.h"

#include "editor/meters/MeterFrames.h"
#include "processor/GRIMHALDEAudioProcessor.h"

namespace
{
constexpr int restingIntervalMs = 33;
constexpr int animationIntervalMs = 16;
} // namespace

void GRIMHALDEAudioProcessorEditor::updateDisplaysOnTick()
{
    updatePageLeds();

    if (auto* leds = ampPage.ampProfileLeds.get())
        leds->showFrame (MeterFrames::ampProfileFrame (context.rawValue ("ampProfile"), leds->frames));

    if (pageSlide != nullptr && pageSlide->isVisible())
        pageSlide->advance (juce::Time::getMillisecondCounterHiRes());

    updateTunerOverlay();
    updateMetersAndGlow();
}

void GRIMHALDEAudioProcessorEditor::updateMetersAndGlow()
{
    const float levels[] = { MeterFrames::clampLevel (audioProcessor.inputMeterLeft.load (std::memory_order_relaxed)),
                             MeterFrames::clampLevel (audioProcessor.inputMeterRight.load (std::memory_order_relaxed)),
                             MeterFrames::clampLevel (audioProcessor.outputMeterLeft.load (std::memory_order_relaxed)),
                             MeterFrames::clampLevel (
                                 audioProcessor.outputMeterRight.load (std::memory_order_relaxed)) };

    for (size_t i = 0; i < topStrip.meterComponents.size(); ++i)
    {
        auto* meter = topStrip.meterComponents[i].get();
        if (meter == nullptr)
            continue;
        if (i < 2)
            meter->setPosition (levels[i]);
        else
            meter->showFrame (MeterFrames::frameForLevel (levels[i], meter->frames));
    }

    if (auto* glow = ampPage.grillGlow.get())
    {
        grillGlow.advance (levels[0], levels[1]);
        glow->setGlowAlpha (std::min (grillGlow.grillGlowLevel, 1.0f));
    }
}

// The glow pre-blends the background under its lit part (see GrillGlowImage): it gets the picture
// that paint() draws on page 1, the only page that shows it.
void GRIMHALDEAudioProcessorEditor::updateGrillGlowBackdrop()
{
    auto* glow = ampPage.grillGlow.get();
    if (glow == nullptr)
        return;
    const auto area = canvas.canvasBounds();
    const auto picture = backgroundImage.isValid()
                             ? backgroundCache.scaledTo (backgroundImage, area.getWidth(), area.getHeight())
                             : juce::Image();
    glow->setBackdrop (picture, glow->getPosition() - area.getPosition());
}

// Leaves out of the background the part that the glow covers opaquely, background included.
void GRIMHALDEAudioProcessorEditor::excludeOpaqueGrillGlow (juce::Graphics& g) const
{
    const auto* glow = ampPage.grillGlow.get();
    if (glow != nullptr && glow->isVisible() && currentPage == 1)
        g.excludeClipRegion (glow->getOpaqueArea (g) + glow->getPosition());
}

void GRIMHALDEAudioProcessorEditor::updateTunerOverlay()
{
    const bool shown = tunerOverlay.update (context, juce::Time::getMillisecondCounterHiRes());

    const bool animating = tunerOverlay.tunerSlideRunning || (pageSlide != nullptr && pageSlide->isVisible());
    const int interval = animating ? animationIntervalMs : restingIntervalMs;
    if (getTimerInterval() != interval)
        startTimer (interval);

    if (!shown || tunerOverlay.tuner == nullptr || tunerOverlay.tunerDimmer == nullptr)
        return;

    // Back to front: the other children, the backdrop, the tuner, the information overlays.
    // Always-on-top children (the resize corner) stay above whatever is brought to the front.
    const auto staysAboveTuner = [this] (juce::Component* child)
    { return child->isAlwaysOnTop() || child == valuePopup.get() || dynamic_cast<InfoOverlay*> (child) != nullptr; };
    int top = -1;
    for (int i = getNumChildComponents(); --i >= 0;)
        if (!staysAboveTuner (getChildComponent (i)))
        {
            top = i;
            break;
        }

    const int tunerIndex = getIndexOfChildComponent (tunerOverlay.tuner.get());
    if (tunerIndex >= top && getIndexOfChildComponent (tunerOverlay.tunerDimmer.get()) == tunerIndex - 1)
        return;

    tunerOverlay.tunerDimmer->toFront (false);
    tunerOverlay.tuner->toFront (false);
    // Each toFront moves one overlay past the others, so the list is taken first.
    juce::Array<juce::Component*> overlays;
    for (auto* child : getChildren())
        if (dynamic_cast<InfoOverlay*> (child) != nullptr)
            overlays.add (child);
    for (auto* overlay : overlays)
        overlay->toFront (false);
}
