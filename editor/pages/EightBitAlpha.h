#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// Sets a component's alpha only when its 8-bit value changes, so that a timer that sets the same
// alpha on every tick does not repaint the component every time.
inline void setAlphaWhenItChanges (juce::Component& component, float alpha)
{
    if (std::lround (component.getAlpha() * 255.0f) != std::lround (alpha * 255.0f))
        component.setAlpha (alpha);
}
