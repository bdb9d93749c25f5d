#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Keeps the one value popup of the editor in step with the knobs: shown above a knob while it is
// dragged, its text rewritten whenever a knob's value changes, hidden when the drag ends.
class SliderValueListenerImpl : public juce::Slider::Listener
{
public:
    // Whether a knob shows the echo's note division (the echo time knob while sync is on).
    using EchoDivisionTest = std::function<bool (const juce::Slider&)>;

    // editor: the component the popup lives in and is placed in; popup: a child of it.
    SliderValueListenerImpl (juce::Component& editor, juce::Label& popup, EchoDivisionTest showsEchoDivision);

    // Sets the popup's text for the knob and, while the popup is visible, moves it to the knob.
    void updateValuePopup (juce::Slider* knob);

    void sliderValueChanged (juce::Slider* knob) override;
    void sliderDragStarted (juce::Slider* knob) override;
    void sliderDragEnded (juce::Slider* knob) override;

private:
    void placeAt (const juce::Slider& knob);

    juce::Component& editor;
    juce::Label& popup;
    EchoDivisionTest showsEchoDivision;
};
