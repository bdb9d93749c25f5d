#pragma once

#include "editor/controls/FilmStripLookAndFeel.h"
#include "editor/controls/MidiLearnControl.h"
#include "editor/layout/LayoutElement.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
using LearnableKnob = MidiLearnControl<juce::Slider>;
using LearnableSwitch = MidiLearnControl<juce::ImageButton>;

// The seven knob looks: 1 to 3 the 129-frame strips, 4 the four-frame strip, 5 the nine-frame
// profile strip, 6 and 7 the board knobs. lookNumber is 1-based as in the skin's naming.
struct FilmStripLooks
{
    std::array<FilmStripLookAndFeel, 7> filmStripLooks;

    FilmStripLookAndFeel& look (int lookNumber) { return filmStripLooks[static_cast<size_t> (lookNumber - 1)]; }
};

// Everything a construction step needs to make a knob.
struct KnobSpec
{
    FilmStripLookAndFeel* look = nullptr; // none: the framework's knob
    bool stepped = false;
    double minimum = 0.0;
    double maximum = 1.0;
    double step = 0.0;
};

// A rotary knob dragged horizontally or vertically, without a text box, added to parent and made
// visible. The listener (the value popup) is added when given.
void createKnob (std::unique_ptr<LearnableKnob>& knob,
                 juce::Component& parent,
                 const KnobSpec& spec,
                 juce::Slider::Listener* listener);

// Binds a knob to a parameter; no attachment when the knob or the parameter does not exist.
std::unique_ptr<SliderAttachment>
attachKnob (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId, LearnableKnob* knob);

// The amplifier knob look a layout element's group names: look 3 for "knob01_129", look 2 for
// "knob03_129", look 3 otherwise; none without an element.
FilmStripLookAndFeel* knobLookForElement (FilmStripLooks& looks, const LayoutElement* element);

// How a picture button's pictures fill it as it is rescaled.
enum class PictureFit
{
    stretch,
    keepProportions
};

// Gives a picture button its normal, over and down pictures, rescaled with the button; a null
// over or down picture falls back to the normal one. Nothing happens when the normal picture is
// null.
void setButtonImages (juce::ImageButton& button,
                      const juce::Image& normal,
                      const juce::Image& over,
                      const juce::Image& down,
                      PictureFit fit = PictureFit::stretch);

// A logo button: the logo pictures, no toggling, onLogoClicked on a click; added to parent.
void createLogoButton (juce::ImageButton& button,
                       juce::Component& parent,
                       const juce::Image& normal,
                       const juce::Image& over,
                       const juce::Image& down,
                       std::function<void()> onLogoClicked);

// Places a logo button at its element with the logo picture's proportions: it keeps the
// element's x and width, and is centred vertically in the element, raised by raisePixels.
void placeLogoButton (juce::ImageButton& button,
                      const LayoutElement* element,
                      const juce::Image& logo,
                      juce::Rectangle<int> elementPixels,
                      int raisePixels);
