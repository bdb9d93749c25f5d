#pragma once

#include <juce_core/juce_core.h>

// One item of a MIDI-learn popup menu, kept as data so that what a menu offers can be checked
// without opening it.
struct MidiMenuItem
{
    int itemId = 0;
    juce::String text;
    bool enabled = true;
};
