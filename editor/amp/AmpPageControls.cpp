/*
 * Builds and places the amplifier page's controls: cabinet pictures, knobs, buttons, captions,
 * profile lamps, grille glow and cord. The create methods run once and add the controls to the
 * editor, which is their parent component, while this object keeps them; the order of the calls
 * therefore decides what lies on top. The layout methods run at each size change and read
 * positions from the layout description, so they also have to work before the controls have been
 * created. The cabinet buttons need two passes: layoutCabButtons() places those the layout knows,
 * then layoutCabRowAndCaptions() spaces the whole row and centres the captions on it.
 */
#include "editor/amp/AmpPageControls.h"

#include "editor/controls/PassiveImage.h"

#include <algorithm>
#include <cmath>

namespace
{
// Returns a component even when the image is invalid; it is then simply empty, so callers can add
// and place it without a test. Clicks pass through it to whatever lies below.
std::unique_ptr<juce::ImageComponent> makePicture (const juce::Image& image)
{
    auto picture = std::make_unique<juce::ImageComponent>();
    if (image.isValid())
        picture->setImage (image, juce::RectanglePlacement::stretchToFit);
    picture->setInterceptsMouseClicks (false, false);
    // Kept at its drawn size: the glow fading over it repaints it on every tick.
    picture->setBufferedToImage (true);
    return picture;
}
} // namespace

void AmpPageControls::createCabBackgrounds (EditorContext& context)
{
    for (size_t i = 0; i < cabBackgrounds.size(); ++i)
    {
        cabBackgrounds[i] = makePicture (context.images.cabBackgroundImages[i]);
        context.editor.addAndMakeVisible (*cabBackgrounds[i]);
        // Each one goes below those sent back before it, so the last of the row ends up lowest.
        cabBackgrounds[i]->toBack();
    }
}

void AmpPageControls::createKnobs (EditorContext& context, juce::Slider::Listener* valuePopupListener)
{
    auto& looks = context.looks;
    const auto& layout = context.layout;

    createKnob (ampKnobs[0],
                context.editor,
                { knobLookForElement (looks, layout.findLayoutElementInGroup ("in", "amp knobs")) },
                valuePopupListener);
    // The attachment takes the raw knob pointer, so the knob has to be created first; the same
    // holds for the pairs below.
    ampAttachments[0] = attachKnob (context.parameters, knobParameterIds[0], ampKnobs[0].get());

    // Look 5 holds the nine-frame strip if the skin has it. Otherwise the look comes from the
    // layout element, searched first by name alone and then within the knob group.
    FilmStripLookAndFeel* profileLook = &looks.look (5);
    if (!profileLook->hasFilmStrip())
    {
        const auto* element = layout.findLayoutElement ("ampSelect");
        if (element == nullptr)
            element = layout.findLayoutElementInGroup ("ampSelect", "amp knobs");
        profileLook = knobLookForElement (looks, element);
    }
    createKnob (ampKnobs[1], context.editor, { profileLook, true, 1.0, 9.0, 1.0 }, valuePopupListener);
    ampAttachments[1] = attachKnob (context.parameters, knobParameterIds[1], ampKnobs[1].get());

    // The remaining knobs share look 3 and differ only in their parameter, taken from
    // knobParameterIds at the same index.
    for (size_t i = 2; i < ampKnobs.size(); ++i)
    {
        createKnob (ampKnobs[i], context.editor, { &looks.look (3) }, valuePopupListener);
        ampAttachments[i] = attachKnob (context.parameters, knobParameterIds[i], ampKnobs[i].get());
    }
}

void AmpPageControls::createHeadLogoButton (EditorContext& context, std::function<void()> onLogoClicked)
{
    const auto& logo = context.images.logo;
    ::createLogoButton (
        headLogoButton, context.editor, logo.normal, logo.hover, logo.clicked, std::move (onLogoClicked));
}

void AmpPageControls::createCabButtons (EditorContext& context)
{
    for (auto& button : cabButtons)
    {
        context.editor.addAndMakeVisible (button);
        setButtonImages (
            button, context.images.cabButtonOffImage, context.images.cabButtonOnImage, context.images.cabButtonOnImage);
    }
}

void AmpPageControls::createGrillGlow (EditorContext& context)
{
    grillGlow = std::make_unique<GrillGlowImage> (context.images.grillGlowImage);
    grillGlow->setVisible (true);
    context.editor.addChildComponent (*grillGlow, 4);
}

void AmpPageControls::createProfileLeds (EditorContext& context)
{
    ampProfileLeds = makeFilmStripImage();
    if (context.images.led9Strip.isValid())
        ampProfileLeds->setImage (context.images.led9Strip, 9);
    context.editor.addAndMakeVisible (*ampProfileLeds);
    ampProfileLeds->setInterceptsMouseClicks (false, false);
}

void AmpPageControls::createCabCaptions (EditorContext& context)
{
    for (size_t i = 0; i < cabTextComponents.size(); ++i)
    {
        cabTextComponents[i] = makePassiveImage (context.images.cabCaptionImages[i]);
        context.editor.addAndMakeVisible (*cabTextComponents[i]);
    }
}

void AmpPageControls::createCord (EditorContext& context)
{
    cord = makePicture (context.images.cordImage);
    context.editor.addAndMakeVisible (*cord);
    // The cord may cover other controls, but as a click-through picture it does not block them.
    cord->toFront (true);
}

void AmpPageControls::showCurrentProfile (const EditorContext& context)
{
    // When the tree lacks the parameter the knob keeps its value, rather than taking the 0 that
    // rawValue() would return. Without notification, showing the profile does not count as a user
    // change.
    if (auto* knob = profileKnob(); knob != nullptr && context.parameters.getParameter ("ampProfile") != nullptr)
        knob->setValue (context.rawValue ("ampProfile"), juce::dontSendNotification);
}

void AmpPageControls::layoutCabBackgroundsAndCord (const EditorContext& context)
{
    static constexpr const char* names[] = { "cab_a", "cab_b", "cab_c", "no_cab" };
    for (size_t i = 0; i < cabBackgrounds.size(); ++i)
        if (cabBackgrounds[i] != nullptr)
            context.placeFromLayout (*cabBackgrounds[i], context.layout.findLayoutElement (names[i]));

    if (cord == nullptr)
        return;

    // Without an element of its own the cord picture is stretched over the whole canvas.
    if (const auto* element = context.layout.findLayoutElement ("cord"))
        context.placeFromLayout (*cord, element);
    else
        cord->setBounds (context.canvas.canvasBounds());
    // Repeated at each layout, because components added to the editor after the cord would
    // otherwise lie above it.
    cord->toFront (true);
    cord->repaint();
}

void AmpPageControls::layoutKnobs (const EditorContext& context)
{
    // In the order of ampKnobs, which the loop indexes with the same number; a knob added there
    // needs a name here.
    static constexpr const char* elementNames[] = { "in",    "ampSelect", "low",      "mid",  "high",
                                                    "tight", "tame",      "presence", "depth" };
    for (size_t i = 0; i < ampKnobs.size(); ++i)
    {
        if (ampKnobs[i] == nullptr)
            continue;
        // The first knob is looked up within its group, as in createKnobs(), so that look and
        // position come from the same element.
        const auto* element = i == 0 ? context.layout.findLayoutElementInGroup ("in", "amp knobs")
                                     : context.layout.findLayoutElement (elementNames[i]);
        context.placeFromLayout (*ampKnobs[i], element);
    }
}

void AmpPageControls::layoutHeadLogo (const EditorContext& context)
{
    const auto* element = context.layout.findLayoutElement ("head logo");
    placeLogoButton (headLogoButton,
                     element,
                     context.images.logo.normal,
                     element != nullptr ? context.canvas.toScreenBounds (element->getBounds()) : juce::Rectangle<int>(),
                     0);
}

void AmpPageControls::layoutCabButtons (const EditorContext& context)
{
    // Button 3 has no element in this table; it gets its bounds from the row spacing in
    // layoutCabRowAndCaptions().
    static constexpr std::pair<size_t, const char*> placed[] = {
        { 0, "CABA" }, { 1, "CABB" }, { 2, "CABC" }, { 4, "CABOFF" }
    };
    for (const auto& [index, name] : placed)
        context.placeFromLayout (cabButtons[index], context.layout.findLayoutElement (name));
}

void AmpPageControls::layoutGrillGlow (const EditorContext& context)
{
    if (grillGlow == nullptr)
        return;
    context.placeFromLayout (*grillGlow, context.layout.findLayoutElement ("grill_glow"));
    grillGlow->toBack();
}

void AmpPageControls::layoutProfileLeds (const EditorContext& context)
{
    if (ampProfileLeds != nullptr)
        context.placeFromLayout (*ampProfileLeds, context.layout.findLayoutElement ("led9"));
}

void AmpPageControls::layoutCabRowAndCaptions (const EditorContext& context)
{
    // The null entry is the caption of button 3, which is derived from the last caption further
    // down.
    static constexpr const char* captionNames[] = { "CAB A", "CAB B", "CAB C", nullptr, "CAB OFF" };
    for (size_t i = 0; i < cabTextComponents.size(); ++i)
    {
        if (cabTextComponents[i] == nullptr || captionNames[i] == nullptr)
            continue;
        const auto* element = context.layout.findLayoutElement (captionNames[i]);
        // An exact name wins; only without one is an element accepted whose name merely contains
        // the text.
        if (element == nullptr)
            element = context.layout.findLayoutElementContaining (captionNames[i]);
        context.placeFromLayout (*cabTextComponents[i], element);
    }

    const auto& first = cabButtons[0];
    const auto& off = cabButtons[4];
    // The row is measured from its two outer buttons. If either has no size yet, the captions stay
    // where the layout put them.
    if (first.getWidth() <= 0 || first.getHeight() <= 0 || off.getWidth() <= 0 || off.getHeight() <= 0)
        return;

    // Distance between the left edges of the first and last buttons, with the last one's right
    // edge kept. For a first button at x 100, 40 wide, and a right end at 540, the span is 400 and
    // the buttons start at 100, 200, 300, 400 and 500. It is taken before the loop, which also
    // moves the last button.
    const int span = off.getRight() - first.getWidth() - first.getX();
    const auto firstBounds = first.getBounds();
    // Each position is rounded from the start of the row, so rounding errors do not add up. All
    // five buttons take the first one's top and size.
    for (int k = 0; k < 5; ++k)
        cabButtons[static_cast<size_t> (k)].setBounds (firstBounds.getX()
                                                           + static_cast<int> (std::lround (k * span / 4.0)),
                                                       firstBounds.getY(),
                                                       firstBounds.getWidth(),
                                                       firstBounds.getHeight());

    auto& customCaption = cabTextComponents[3];
    const auto& offCaption = cabTextComponents[4];
    const auto& irImage = context.images.cabCaptionImages[3];
    if (customCaption != nullptr && offCaption != nullptr && offCaption->getWidth() > 0 && offCaption->getHeight() > 0
        && irImage.getHeight() > 0)
    {
        // The caption takes the last one's height and a width that keeps its picture's
        // proportions, at least 8 pixels: a 90 x 30 picture at height 14 becomes 42 wide. Its x is
        // provisional until the loop below.
        const double ratio = static_cast<double> (irImage.getWidth()) / irImage.getHeight();
        const int width = std::max (8, static_cast<int> (std::lround (ratio * offCaption->getHeight())));
        customCaption->setBounds (offCaption->getX(), offCaption->getY(), width, offCaption->getHeight());
    }

    for (size_t i = 0; i < cabTextComponents.size(); ++i)
    {
        auto& caption = cabTextComponents[i];
        if (caption == nullptr || caption->getWidth() <= 0 || caption->getHeight() <= 0)
            continue;
        const auto& button = cabButtons[i];
        // Centres each caption on its button's final position, so this must follow the spacing
        // above. A caption wider than its button overhangs both sides: 60 on a 40 wide button at x
        // 100 starts at 90. The height on the page is unchanged.
        caption->setTopLeftPosition ((button.getWidth() - caption->getWidth()) / 2 + button.getX(), caption->getY());
    }
}
