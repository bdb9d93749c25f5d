/*
 * Connects two pairs of buttons to two parameters. A click writes 0 or 1 to the parameter, and the
 * lit states are then read back from it, so the parameter decides what is shown. Nothing here
 * listens for parameter changes, so a change made elsewhere appears at the next
 * updateStereoButtons call.
 */
#include "editor/fx/StereoPairs.h"

namespace
{
const juce::String echoStereoId { "fxEchoStereo" };
const juce::String chamberStereoId { "fxChamberStereo" };

// Design units. pairHalfWidth is half of spacing plus width, (150 + 116) / 2 = 133, and must
// change with them.
constexpr int pairTop = 1177;
constexpr int buttonWidth = 116;
constexpr int buttonHeight = 34;
constexpr int buttonSpacing = 150;
constexpr int pairHalfWidth = 133;
} // namespace

StereoPairs::StereoPairs (juce::AudioProcessorValueTreeState& parameterTree) : parameters (parameterTree) {}

void StereoPairs::initialise (juce::Component& editor)
{
    initialiseStereoPair (editor,
                          echoMonoButton,
                          echoStereoButton,
                          echoStereoId,
                          "Mono ECHO, the original single-channel delay.",
                          "Stereo ping-pong ECHO. Needs two output channels.");
    initialiseStereoPair (editor,
                          chamberMonoButton,
                          chamberStereoButton,
                          chamberStereoId,
                          "Mono CHAMBER, the original reverb.",
                          "Wide stereo CHAMBER. Needs two output channels.");
}

void StereoPairs::initialiseStereoPair (juce::Component& editor,
                                        CorvelReadoutButton& monoButton,
                                        CorvelReadoutButton& stereoButton,
                                        const juce::String& parameterId,
                                        const juce::String& monoTooltip,
                                        const juce::String& stereoTooltip)
{
    monoButton.setButtonText ("Mono");
    stereoButton.setButtonText ("Stereo");
    monoButton.setTooltip (monoTooltip);
    stereoButton.setTooltip (stereoTooltip);
    // The id is copied into the action, so it does not depend on the caller's reference.
    monoButton.onClick = [this, parameterId] { setStereoParameter (parameterId, 0.0f); };
    stereoButton.onClick = [this, parameterId] { setStereoParameter (parameterId, 1.0f); };

    for (auto* button : { &monoButton, &stereoButton })
    {
        // The editor becomes the parent but not the owner; the buttons remain members of this
        // object.
        editor.addAndMakeVisible (*button);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }
}

void StereoPairs::setStereoParameter (const juce::String& parameterId, float value)
{
    auto* parameter = parameters.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    // The gesture calls tell the host that this is one user edit, which it needs when recording
    // automation. The value is normalised, so 0 and 1 are the two ends of the parameter's range.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();

    // Clicking the button that is already lit writes the same value again and leaves it lit.
    updateStereoButtons();
}

void StereoPairs::updateStereoButtons()
{
    updatePair (echoStereoId, echoMonoButton, echoStereoButton);
    updatePair (chamberStereoId, chamberMonoButton, chamberStereoButton);
}

void StereoPairs::setVisible (bool shouldBeVisible)
{
    for (auto* button : { &echoMonoButton, &echoStereoButton, &chamberMonoButton, &chamberStereoButton })
        button->setVisible (shouldBeVisible);
}

void StereoPairs::updatePair (const juce::String& parameterId, juce::Button& monoButton, juce::Button& stereoButton)
{
    // The raw value is an atomic in the parameter's own units, so it can be read while another
    // thread writes it. For an unknown id the toggle states stay as they are.
    const auto* value = parameters.getRawParameterValue (parameterId);

    if (value == nullptr)
        return;

    // Exactly 0.5 counts as mono. The two buttons get opposite states, so one of them is lit.
    const bool stereo = value->load() > 0.5f;
    // With a notification, setToggleState would run onClick and write the parameter again.
    monoButton.setToggleState (!stereo, juce::dontSendNotification);
    stereoButton.setToggleState (stereo, juce::dontSendNotification);
}

void placeStereoPair (juce::Button& monoButton,
                      juce::Button& stereoButton,
                      juce::Rectangle<int> unitColumn,
                      const CanvasScale& canvas)
{
    // A column at x 400 with width 300 has its centre at 550: mono covers 417 to 533 and stereo
    // 567 to 683.
    const int x = unitColumn.getX() + unitColumn.getWidth() / 2 - pairHalfWidth;
    monoButton.setBounds (canvas.toScreenBounds ({ x, pairTop, buttonWidth, buttonHeight }));
    stereoButton.setBounds (canvas.toScreenBounds ({ x + buttonSpacing, pairTop, buttonWidth, buttonHeight }));
}
