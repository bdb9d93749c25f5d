#pragma once

#include "editor/controls/CorvelReadoutButton.h"
#include "editor/layout/CanvasScale.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The Mono/Stereo button pairs under the echo and the chamber on the effects page. Exactly one
// button of a pair is lit, following "fxEchoStereo" and "fxChamberStereo"; a click selects its
// form inside one change gesture. A pair whose parameter is missing does nothing.
class StereoPairs
{
public:
    explicit StereoPairs (juce::AudioProcessorValueTreeState& parameters);

    // Gives the four buttons their texts, tooltips, cursor and click actions and adds them to the
    // editor.
    void initialise (juce::Component& editor);

    // The lit button of each pair from its parameter, without notification.
    void updateStereoButtons();

    // Shows or hides all four buttons (they belong to the effects page).
    void setVisible (bool shouldBeVisible);

    CorvelReadoutButton echoMonoButton;
    CorvelReadoutButton echoStereoButton;
    CorvelReadoutButton chamberMonoButton;
    CorvelReadoutButton chamberStereoButton;

private:
    void initialiseStereoPair (juce::Component& editor,
                               CorvelReadoutButton& monoButton,
                               CorvelReadoutButton& stereoButton,
                               const juce::String& parameterId,
                               const juce::String& monoTooltip,
                               const juce::String& stereoTooltip);
    void setStereoParameter (const juce::String& parameterId, float value);
    void updatePair (const juce::String& parameterId, juce::Button& monoButton, juce::Button& stereoButton);

    juce::AudioProcessorValueTreeState& parameters;
};

// Places a pair under an effect unit whose column has this design rectangle: two 116 x 34
// buttons 150 design units apart at design y 1177, centred under the column.
void placeStereoPair (juce::Button& monoButton,
                      juce::Button& stereoButton,
                      juce::Rectangle<int> unitColumn,
                      const CanvasScale& canvas);
