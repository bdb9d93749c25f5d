#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the value popup of a dragged knob says and where it sits.

// The popup text for the knob's current value: its own number (whole for stepped ranges, else two
// decimals) unless the parameter's text holds more than a plain number; board controls (property
// "boardFmt") read "0.0" to "10.0" or, for the chamber type, the type's name; the echo time reads
// a note division when showsEchoDivision is set.
juce::String valuePopupText (juce::Slider& knob, bool showsEchoDivision);

// The popup's bounds for a knob at knobInEditor in an editor of the given size: 6 pixels above the
// knob (below it when there is no room), at least 60 pixels wide, kept 4 pixels inside the edges.
juce::Rectangle<int> valuePopupBounds (juce::Rectangle<int> knobInEditor, int editorWidth, int editorHeight);

// The value popup: white centred text on a translucent black box, hidden, not clickable.
std::unique_ptr<juce::Label> makeValuePopup();
