#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A knob or switch that can be MIDI-learned: a left press works as usual, a right press calls
// onMidiLearn (the learn menu of the control's parameter) and the control itself sees nothing
// of that press, its drag or its release.
template <typename ControlType>
class MidiLearnControl : public ControlType
{
public:
    MidiLearnControl() = default;
    ~MidiLearnControl() override = default;

    void mouseDown (const juce::MouseEvent& event) override
    {
        rightButtonDown = event.mods.isRightButtonDown();
        if (!rightButtonDown)
        {
            ControlType::mouseDown (event);
            return;
        }

        if (onMidiLearn)
            onMidiLearn();
    }

    void mouseDrag (const juce::MouseEvent& event) override
    {
        if (!rightButtonDown)
            ControlType::mouseDrag (event);
    }

    void mouseUp (const juce::MouseEvent& event) override
    {
        if (!rightButtonDown)
            ControlType::mouseUp (event);
        rightButtonDown = false;
    }

    std::function<void()> onMidiLearn;
    bool rightButtonDown = false;
};
