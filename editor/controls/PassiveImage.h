#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A picture scaled to its bounds that never takes mouse clicks, so clicks fall through to
// whatever lies below (captions over buttons).
std::unique_ptr<juce::Component> makePassiveImage (const juce::Image& image);
