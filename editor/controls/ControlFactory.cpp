/*
 * Builds knobs and picture buttons and ties knobs to their parameters. A knob is made by
 * createKnob first and then bound by attachKnob, which needs an existing knob. Missing layout
 * elements, pictures or parameters make the helpers do less rather than fail.
 */
#include "editor/controls/ControlFactory.h"

void createKnob (std::unique_ptr<LearnableKnob>& knob,
                 juce::Component& parent,
                 const KnobSpec& spec,
                 juce::Slider::Listener* listener)
{
    // Assigning here destroys a knob the pointer already held, so an attachment to that old knob
    // must be released first.
    knob = std::make_unique<LearnableKnob>();
    knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // An interval of 0 means continuous movement. A stepped knob with step 1 moves in whole steps,
    // while a step of 0.5 is ignored and the knob runs continuously.
    knob->setRange (spec.minimum, spec.maximum, spec.stepped && spec.step >= 1.0 ? spec.step : 0.0);

    if (spec.look != nullptr && &knob->getLookAndFeel() != spec.look)
        knob->setLookAndFeel (spec.look);

    if (listener != nullptr)
        knob->addListener (listener);

    parent.addAndMakeVisible (*knob);
}

std::unique_ptr<SliderAttachment>
attachKnob (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId, LearnableKnob* knob)
{
    // An empty result means the knob moves without driving a parameter.
    if (knob == nullptr || parameters.getParameter (parameterId) == nullptr)
        return {};

    // The attachment refers to the knob and must be destroyed before it.
    return std::make_unique<SliderAttachment> (parameters, parameterId, *knob);
}

FilmStripLookAndFeel* knobLookForElement (FilmStripLooks& looks, const LayoutElement* element)
{
    if (element == nullptr)
        return nullptr;

    if (element->group.containsIgnoreCase ("knob01_129"))
        return &looks.look (3);

    if (element->group.containsIgnoreCase ("knob03_129"))
        return &looks.look (2);

    // Any other group also gets look 3; nullptr is kept for a missing element.
    return &looks.look (3);
}

void setButtonImages (juce::ImageButton& button,
                      const juce::Image& normal,
                      const juce::Image& over,
                      const juce::Image& down,
                      PictureFit fit)
{
    // Without a normal picture the button keeps what it shows, as there is nothing to stand in for
    // the other two states.
    if (!normal.isValid())
        return;

    const auto& overPicture = over.isValid() ? over : normal;
    const auto& downPicture = down.isValid() ? down : normal;
    // The first two flags keep the button's size and scale the pictures to it, not the other way
    // round.
    button.setImages (false,
                      true,
                      fit == PictureFit::keepProportions,
                      normal,
                      1.0f,
                      juce::Colours::transparentBlack,
                      overPicture,
                      1.0f,
                      juce::Colours::transparentBlack,
                      downPicture,
                      1.0f,
                      juce::Colours::transparentBlack);
}

void placeLogoButton (juce::ImageButton& button,
                      const LayoutElement* element,
                      const juce::Image& logo,
                      juce::Rectangle<int> elementPixels,
                      int raisePixels)
{
    if (element == nullptr)
        return;

    // Set before the logo is tested, so a button without a logo still covers its element, and the
    // width read below is the new one.
    button.setBounds (elementPixels);
    if (logo.getWidth() <= 0)
        return;

    const auto width = static_cast<double> (button.getWidth());
    const int height = std::max (1, static_cast<int> (std::lround (logo.getHeight() * width / logo.getWidth())));
    // Centres the logo on the element, then lifts it. An element at y 20, 100 wide and 60 high,
    // with a 400 by 160 logo gives height 40, and with raisePixels 5 a y of 10 + 20 - 5 = 25.
    const int y = (elementPixels.getHeight() - height) / 2 + elementPixels.getY() - raisePixels;
    button.setBounds (button.getX(), y, button.getWidth(), height);
}

void createLogoButton (juce::ImageButton& button,
                       juce::Component& parent,
                       const juce::Image& normal,
                       const juce::Image& over,
                       const juce::Image& down,
                       std::function<void()> onLogoClicked)
{
    parent.addAndMakeVisible (button);
    // A click runs onClick without flipping the button's toggle state.
    button.setClickingTogglesState (false);
    setButtonImages (button, normal, over, down);
    button.onClick = std::move (onLogoClicked);
}
