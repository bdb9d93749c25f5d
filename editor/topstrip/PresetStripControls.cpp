/*
 * Builds the preset strip's buttons and name label as children of the editor and places them by
 * name from the layout. create must come first, since the buttons do not exist before it; layout
 * skips missing buttons but places the label regardless.
 */
#include "editor/topstrip/PresetStripControls.h"

#include "editor/skin/EditorFont.h"
#include "editor/standalone/StandaloneIntegration.h"

namespace
{
// Same order as ButtonIndex: layout uses a button's index to look up its name here, so index 3 is
// both saveButton and "save".
constexpr const char* elementNames[] = { "open", "left", "right", "save", "remove", "settings" };
} // namespace

void PresetStripControls::create (EditorContext& context)
{
    for (auto& button : presetButtons)
        button = std::make_unique<juce::ImageButton> (juce::String());

    const auto& images = context.images;
    // Also in ButtonIndex order, or a button would show another's pictures.
    const SkinImages::ButtonPictures* pictures[] = { &images.open, &images.left,   &images.right,
                                                     &images.save, &images.remove, &images.settings };

    for (size_t i = 0; i < presetButtons.size(); ++i)
    {
        auto& button = *presetButtons[i];
        context.editor.addAndMakeVisible (button);
        setButtonImages (button, pictures[i]->normal, pictures[i]->hover, pictures[i]->clicked);
    }
    presetButtons[settingsButton]->onClick = [] { standalone::showAudioSettingsDialog(); };
    presetButtons[settingsButton]->setVisible (standalone::isStandaloneProgram());

    presetNameLabel.setJustificationType (juce::Justification::centredRight);
    presetNameLabel.setColour (juce::Label::textColourId, juce::Colour (0xff808080));
    context.editor.addAndMakeVisible (presetNameLabel);
}

void PresetStripControls::updateLabelFont (const CanvasScale& canvas)
{
    // 30 is the height at scale 1; a scale of 0.5 gives 15.
    presetNameLabel.setFont (editor_font::font (30.0f * canvas.scale));
}

void PresetStripControls::layout (const EditorContext& context)
{
    for (size_t i = 0; i < presetButtons.size(); ++i)
        if (presetButtons[i] != nullptr)
            context.placeFromLayout (*presetButtons[i], context.layout.findLayoutElement (elementNames[i]));

    context.placeFromLayout (presetNameLabel, context.layout.findLayoutElement ("preset label box"));

    for (auto& button : presetButtons)
        if (button != nullptr)
            button->repaint();
}
