/*
 * Follows slider callbacks to fill, place, show and hide a popup that it refers to but does not
 * own. A drag start prepares the popup and then shows it, value changes refresh it, and the drag
 * end hides it. Its visibility decides whether a value change also moves it.
 */
#include "editor/popup/SliderValueListenerImpl.h"

#include "editor/popup/ValuePopupText.h"

SliderValueListenerImpl::SliderValueListenerImpl (juce::Component& owner,
                                                  juce::Label& label,
                                                  EchoDivisionTest echoDivisionTest)
    : editor (owner),
      popup (label),
      showsEchoDivision (std::move (echoDivisionTest))
{
}

void SliderValueListenerImpl::updateValuePopup (juce::Slider* knob)
{
    if (knob == nullptr)
        return;

    // An empty std::function throws when called, so a missing test counts as no echo division.
    const bool echoDivision = showsEchoDivision != nullptr && showsEchoDivision (*knob);
    popup.setText (valuePopupText (*knob, echoDivision), juce::dontSendNotification);

    if (popup.isVisible())
    {
        placeAt (*knob);
        popup.toFront (false);
    }
}

void SliderValueListenerImpl::placeAt (const juce::Slider& knob)
{
    // The knob may sit in nested components, so its bounds are converted to the editor's
    // coordinates.
    const auto knobInEditor = editor.getLocalArea (&knob, knob.getLocalBounds());
    popup.setBounds (valuePopupBounds (knobInEditor, editor.getWidth(), editor.getHeight()));
}

void SliderValueListenerImpl::sliderValueChanged (juce::Slider* knob)
{
    updateValuePopup (knob);
}

void SliderValueListenerImpl::sliderDragStarted (juce::Slider* knob)
{
    if (knob == nullptr)
        return;

    updateValuePopup (knob);
    // updateValuePopup does not place a hidden popup, so the first placement happens here, before
    // it is shown.
    placeAt (*knob);
    popup.setVisible (true);
    popup.toFront (true);
}

void SliderValueListenerImpl::sliderDragEnded (juce::Slider*)
{
    popup.setVisible (false);
}
