#pragma once

#include "editor/controls/LedLamp.h"
#include "editor/controls/MidiLearnControl.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// One pedal or effect as the board shows it: its controls and where it sits, in design units.
// The members are declared so that destruction runs attachments before the controls they watch:
// the id, the lamp, the footswitch, the second switch's attachment and switch, the first's, the
// control attachments, then the controls.
struct BoardUnit
{
    std::vector<std::unique_ptr<MidiLearnControl<juce::Slider>>> controls;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> controlAttachments;
    std::unique_ptr<MidiLearnControl<juce::ImageButton>> switch1;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> switch1Attachment;
    std::unique_ptr<MidiLearnControl<juce::ImageButton>> switch2;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> switch2Attachment;
    std::unique_ptr<MidiLearnControl<juce::ImageButton>> footswitch;
    std::unique_ptr<LedLamp> led;
    juce::String onParameterId;
    int switch1State = -1;
    int switch2State = -1;
    int x = 0, y = 0, width = 0, height = 0;
    bool isEqualiser = false;
    int layoutKind = 0;

    juce::Rectangle<int> getDesignBounds() const noexcept { return { x, y, width, height }; }
};
