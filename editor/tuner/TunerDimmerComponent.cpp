/*
 * Fills its whole area with one translucent colour and ignores the mouse.
 */
#include "editor/tuner/TunerDimmerComponent.h"

TunerDimmerComponent::TunerDimmerComponent()
{
    setName ("Tuner background dimmer");
    setInterceptsMouseClicks (false, false);
}

void TunerDimmerComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backdropColour));
}
