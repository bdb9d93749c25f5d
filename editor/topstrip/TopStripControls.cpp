/*
 * Creates the controls of the top strip as children of the editor, binds the four knobs to their
 * parameters and places the knobs, switches and meters from the layout by name. The create methods
 * fill the members that the layout methods read: knobs and meters not yet created are skipped,
 * while the two switches are plain members and are placed without a check.
 */
#include "editor/topstrip/TopStripControls.h"

void TopStripControls::createKnobs (EditorContext& context, juce::Slider::Listener* valuePopupListener)
{
    auto& look1 = context.looks.look (1);
    // Without a film strip the spec carries null instead of the look; all four knobs share this
    // one spec.
    const KnobSpec spec { look1.hasFilmStrip() ? &look1 : nullptr };

    createKnob (inputKnob, context.editor, spec, valuePopupListener);
    createKnob (gateKnob, context.editor, spec, valuePopupListener);
    createKnob (outputKnob, context.editor, spec, valuePopupListener);
    // Attachments take the raw knob pointer, so the knob must exist first; it must also outlive
    // the attachment, which the member order ensures, as members are destroyed in reverse.
    inputAttachment = attachKnob (context.parameters, "input", inputKnob.get());
    gateAttachment = attachKnob (context.parameters, "gate", gateKnob.get());
    outputAttachment = attachKnob (context.parameters, "output", outputKnob.get());

    createKnob (transposeKnob, context.editor, spec, valuePopupListener);
    transposeAttachment = attachKnob (context.parameters, "transpose", transposeKnob.get());
    transposeKnob->setDoubleClickReturnValue (true, 0.0);
}

void TopStripControls::createLogoButton (EditorContext& context, std::function<void()> onLogoClicked)
{
    const auto& logo = context.images.logo;
    ::createLogoButton (logoButton, context.editor, logo.normal, logo.hover, logo.clicked, std::move (onLogoClicked));
}

void TopStripControls::createSwitches (EditorContext& context)
{
    for (auto* bypassSwitch : { &gateBypassSwitch, &transposeBypassSwitch })
    {
        context.editor.addAndMakeVisible (*bypassSwitch);
        bypassSwitch->setClickingTogglesState (true);
        // The on picture sits in the pressed slot, which an ImageButton also shows while its
        // toggle state is on; hover reuses the off picture.
        setButtonImages (
            *bypassSwitch, context.images.switchOffImage, context.images.switchOffImage, context.images.switchOnImage);
    }
}

void TopStripControls::createMeters (EditorContext& context)
{
    for (auto& meter : meterComponents)
    {
        meter = makeFilmStripImage();
        // A meter whose picture did not decode is still created and placed, only without frames.
        if (context.images.meterStrip.isValid())
            meter->setImage (context.images.meterStrip, 12);
        context.editor.addAndMakeVisible (*meter);
    }
}

void TopStripControls::layoutKnobs (const EditorContext& context)
{
    const auto& layout = context.layout;
    if (inputKnob != nullptr)
        context.placeFromLayout (*inputKnob, layout.findLayoutElementInGroup ("in", "pedal knobs"));
    if (gateKnob != nullptr)
        context.placeFromLayout (*gateKnob, layout.findLayoutElementInGroup ("gate", "pedal knobs"));
    if (transposeKnob != nullptr)
        context.placeFromLayout (*transposeKnob, layout.findLayoutElement ("transpose"));
    if (outputKnob != nullptr)
        context.placeFromLayout (*outputKnob, layout.findLayoutElementInGroup ("out", "pedal knobs"));
}

void TopStripControls::layoutSwitches (const EditorContext& context)
{
    context.placeFromLayout (gateBypassSwitch, context.layout.findLayoutElement ("gate bypass"));
    context.placeFromLayout (transposeBypassSwitch, context.layout.findLayoutElement ("transpose bypass"));
}

void TopStripControls::layoutMeters (const EditorContext& context)
{
    static constexpr const char* meterNames[] = {
        "meter in left", "meter in right", "meter out left", "meter out right"
    };

    for (size_t i = 0; i < meterComponents.size(); ++i)
    {
        if (meterComponents[i] == nullptr)
            continue;

        // Both tests look for part of a name in any case, and the first match wins; with no match
        // the meter keeps its bounds.
        for (const auto* element : context.layout.getElements())
            if (element->group.containsIgnoreCase ("meters") && element->name.containsIgnoreCase (meterNames[i]))
            {
                context.placeFromLayout (*meterComponents[i], element);
                break;
            }
    }
}
