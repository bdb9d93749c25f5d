#pragma once

#include "editor/EditorContext.h"
#include "editor/controls/FilmStripImageComponent.h"

#include <array>
#include <memory>

// The always-visible top strip: the input, gate, transpose and output knobs, the gate and
// transpose bypass switches, the logo button and the four level meters. The controls are
// children of the editor; the construction steps are called in the editor's child order.
struct TopStripControls
{
    std::unique_ptr<LearnableKnob> inputKnob, gateKnob, transposeKnob;
    std::unique_ptr<SliderAttachment> transposeAttachment;
    std::unique_ptr<LearnableKnob> outputKnob;
    std::unique_ptr<SliderAttachment> inputAttachment, gateAttachment, outputAttachment;

    juce::ImageButton logoButton;
    LearnableSwitch gateBypassSwitch, transposeBypassSwitch;

    // Input left, input right, output left, output right.
    std::array<std::unique_ptr<FilmStripImageComponent>, 4> meterComponents;

    // The four knobs with their attachments; a double click returns transposition to 0.
    void createKnobs (EditorContext& context, juce::Slider::Listener* valuePopupListener);
    // The logo button; a click calls onLogoClicked.
    void createLogoButton (EditorContext& context, std::function<void()> onLogoClicked);
    // The two bypass switches with their switch pictures (click actions are set by the editor).
    void createSwitches (EditorContext& context);
    void createMeters (EditorContext& context);

    // Places the knobs, the switches and the meters.
    void layoutKnobs (const EditorContext& context);
    void layoutSwitches (const EditorContext& context);
    void layoutMeters (const EditorContext& context);
};
