#pragma once

#include <juce_graphics/juce_graphics.h>

// One named rectangle of the layout description, in design-canvas units (2000 x 1348).
struct LayoutElement
{
    juce::String name;  // trimmed at load
    juce::String group; // artwork group; may carry a film-strip suffix ("pedal knobs/knob01_129")
    juce::String type;  // "unknown", "switch", "knob" or "button"; not used for placing
    juce::String style; // empty or "pedal"; not used for placing
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    juce::Rectangle<int> getBounds() const noexcept { return { x, y, width, height }; }
};
