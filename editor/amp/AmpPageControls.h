#pragma once

#include "editor/EditorContext.h"
#include "editor/controls/FilmStripImageComponent.h"
#include "editor/meters/GrillGlowImage.h"

#include <array>
#include <memory>

// The amplifier page: the nine amplifier knobs, the head logo, the cabinet pictures under the
// amplifier, the five cab buttons and their captions, the grill glow, the profile LEDs and the
// cord. The controls are children of the editor; the construction steps are called in the
// editor's child order.
struct AmpPageControls
{
    // The identifiers of ampKnobs, in their order.
    static constexpr std::array<const char*, 9> knobParameterIds { "pre",    "ampProfile", "eq_low",
                                                                   "eq_mid", "eq_high",    "tight",
                                                                   "tame",   "presence",   "depth" };
    static constexpr int profileKnobIndex = 1;

    // cab_a, cab_b, cab_c, no_cab.
    std::array<std::unique_ptr<juce::ImageComponent>, 4> cabBackgrounds;
    std::array<std::unique_ptr<LearnableKnob>, 9> ampKnobs;
    std::array<std::unique_ptr<SliderAttachment>, 9> ampAttachments;
    juce::ImageButton headLogoButton;
    // CAB A, CAB B, CAB C, custom impulse response, CAB OFF.
    std::array<juce::ImageButton, 5> cabButtons;
    std::unique_ptr<GrillGlowImage> grillGlow;
    std::unique_ptr<FilmStripImageComponent> ampProfileLeds;
    // Captions CAB A, CAB B, CAB C, IR, CAB OFF.
    std::array<std::unique_ptr<juce::Component>, 5> cabTextComponents;
    std::unique_ptr<juce::ImageComponent> cord;

    void createCabBackgrounds (EditorContext& context);
    void createKnobs (EditorContext& context, juce::Slider::Listener* valuePopupListener);
    void createHeadLogoButton (EditorContext& context, std::function<void()> onLogoClicked);
    // Buttons and pictures; their click actions belong to the cabinet selection.
    void createCabButtons (EditorContext& context);
    // The glow goes in at child index 4, directly above the four cabinet pictures.
    void createGrillGlow (EditorContext& context);
    void createProfileLeds (EditorContext& context);
    void createCabCaptions (EditorContext& context);
    void createCord (EditorContext& context);
    // Shows the current "ampProfile" on the profile knob without notifying anyone.
    void showCurrentProfile (const EditorContext& context);

    juce::Slider* profileKnob() const noexcept { return ampKnobs[profileKnobIndex].get(); }

    void layoutCabBackgroundsAndCord (const EditorContext& context);
    void layoutKnobs (const EditorContext& context);
    void layoutHeadLogo (const EditorContext& context);
    void layoutCabButtons (const EditorContext& context);
    void layoutGrillGlow (const EditorContext& context);
    void layoutProfileLeds (const EditorContext& context);
    // The captions, then the row of five equal cab buttons between CAB A and CAB OFF.
    void layoutCabRowAndCaptions (const EditorContext& context);
};
