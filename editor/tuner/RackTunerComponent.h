#pragma once

#include "editor/tuner/TunerDisplayState.h"

#include <juce_gui_basics/juce_gui_basics.h>

class GRIMHALDEAudioProcessor;

// The rack-style chromatic tuner that slides over the editor while the processor's tuner mode is
// on: note and octave on the left, a row of 101 LEDs (one per cent, -50..+50) in the middle and
// the deviation on the right. It reads only the published frequency and does its own hysteresis,
// smoothing and in-tune detection on a 16 ms timer that runs exactly while it is visible.
// Drawn on a design canvas of 1800 x 180 units scaled to the component.
class RackTunerComponent : public juce::Component, private juce::Timer
{
public:
    explicit RackTunerComponent (GRIMHALDEAudioProcessor& processor);
    ~RackTunerComponent() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void updateDisplayState (float frequencyHz, double elapsedMs) noexcept;
    const TunerDisplayState& getDisplayState() const noexcept { return displayState; }

    // One step of the display at the given time (what each timer tick does with "now").
    void advanceDisplay (double nowMs);

    // The display typeface and the faceplate section, decoded from the tuner's own data.
    static juce::Typeface::Ptr createDisplayTypeface();
    static juce::Image loadFaceplateSection();

    static constexpr int timerIntervalMs = 16;
    static constexpr float designWidth = 1800.0f;
    static constexpr float designHeight = 180.0f;

private:
    void timerCallback() override;
    void paintLeds (juce::Graphics& g) const;
    void paintScale (juce::Graphics& g) const;
    void paintTexts (juce::Graphics& g) const;
    void drawDisplayText (
        juce::Graphics& g, const juce::String& text, float height, juce::Rectangle<int> area, bool ellipsis) const;

    GRIMHALDEAudioProcessor& processor;
    juce::Image faceplate;
    juce::Image faceplateCache;
    juce::Typeface::Ptr typeface;
    TunerDisplayState displayState;
    double lastUpdateMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackTunerComponent)
};
