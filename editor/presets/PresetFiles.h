#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The text form of user preset files, and writing and reading them. A preset file is outside
// input: reading checks what it is before anything is applied.

// XML declaration for UTF-8, line wrap 60, CRLF line ends; also the form states are compared in.
juce::XmlElement::TextFormat presetTextFormat();

// The state as a preset file holds it: the parameters and the preset name, without the MIDI
// bindings or the impulse-response path that a restored host state leaves in the live tree.
juce::ValueTree presetFileFormOf (const juce::ValueTree& state);

// The XML text of a tree in the file format; empty when it has none.
juce::String presetFileText (const juce::ValueTree& state);

// Writes a state to a file through a temporary file beside it that is then moved into place, so
// a failure leaves the old file (or none) and no part of a new one.
juce::Result writePresetFile (const juce::ValueTree& state, const juce::File& file);

// Reads a preset file into a tree. Fails, saying why, for anything but a readable regular file of
// well-formed XML whose root element is "PARAMS".
juce::Result readPresetFile (const juce::File& file, juce::ValueTree& state);
