// The editor's cab buttons: their click actions, and the buttons, cabinet picture, gate switch
// and gate knob drawn from the parameters.

#include "editor/GRIMHALDEAudioProcessorEditor.h"

#include "editor/cabinet/CabinetChoice.h"
#include "editor/controls/ControlFactory.h"
#include "editor/pages/EightBitAlpha.h"
#include "processor/GRIMHALDEAudioProcessor.h"

namespace
{
constexpr float bypassedKnobAlpha = 89.25f / 255.0f;

// Shows a picture on all three states of a button, rescaled with it and keeping its proportions.
// The timer calls this on every tick; a picture already shown is left alone, so that an
// unchanged button is not repainted 30 times a second.
void showPicture (juce::ImageButton& button, const juce::Image& picture)
{
    if (picture.isValid() && button.getNormalImage().getPixelData() != picture.getPixelData())
        setButtonImages (button, picture, picture, picture, PictureFit::keepProportions);
}
} // namespace

void GRIMHALDEAudioProcessorEditor::createCabButtonActions()
{
    impulseResponseFiles = std::make_unique<ImpulseResponseChooser> (
        audioProcessor,
        *this,
        [this] (const char* id, float value) { setParameterValue (id, value); },
        [this] { updateCabButtons(); });

    for (int n = 1; n <= 3; ++n)
        ampPage.cabButtons[static_cast<size_t> (n - 1)].onClick = [this, n]
        {
            setParameterValue ("irChoice", static_cast<float> (n));
            setParameterValue ("irenable", 1.0f);
            updateCabButtons();
        };
    ampPage.cabButtons[CabinetChoice::userFile].onClick = [this] { impulseResponseFiles->chooseImpulseResponseFile(); };
    ampPage.cabButtons[CabinetChoice::cabOff].onClick = [this]
    {
        setParameterValue ("irenable", 0.0f);
        updateCabButtons();
    };
}

void GRIMHALDEAudioProcessorEditor::setCabButtonState (juce::ImageButton& button, bool on)
{
    showPicture (button, on ? skinImages->cabButtonOnImage : skinImages->cabButtonOffImage);
    button.setToggleState (on, juce::dontSendNotification);
}

void GRIMHALDEAudioProcessorEditor::showCabinetChoice()
{
    const auto shown = CabinetChoice::read (audioProcessor.getParameterTree());
    for (int button = 0; button < CabinetChoice::numButtons; ++button)
        setCabButtonState (ampPage.cabButtons[static_cast<size_t> (button)], shown.isLit (button));

    for (int picture = 0; picture < CabinetChoice::numPictures; ++picture)
        if (auto& background = ampPage.cabBackgrounds[static_cast<size_t> (picture)])
            background->setVisible (currentPage == 1 && shown.shownPicture() == picture);

    const bool gateBypassed = context.rawValue ("gatebypass") > 0.5f;
    if (audioProcessor.getParameterTree().getParameter ("gatebypass") != nullptr)
    {
        auto& gateSwitch = topStrip.gateBypassSwitch;
        showPicture (gateSwitch, gateBypassed ? skinImages->switchOnImage : skinImages->switchOffImage);
        gateSwitch.setToggleState (gateBypassed, juce::dontSendNotification);
    }

    if (auto* knob = topStrip.gateKnob.get())
        setAlphaWhenItChanges (*knob, gateBypassed ? bypassedKnobAlpha : 1.0f);

    updatePageLeds();
}
