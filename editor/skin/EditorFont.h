#pragma once

#include <juce_graphics/juce_graphics.h>

// Every text of the editor is set in one sans-serif family that is really installed, because the
// framework draws nothing for a family it cannot find on Linux: "Arial" when installed, else
// "Liberation Sans" (metric-compatible), else the system's default sans-serif.
namespace editor_font
{
// The family chosen for this machine (looked up once per process).
const juce::String& familyName();
// That family at this height and style (juce::Font::plain, bold, italic).
juce::Font font (float height, int styleFlags = juce::Font::plain);
// The choice itself, from a list of installed family names (for tests).
juce::String chooseFamily (const juce::StringArray& installedFamilies);
} // namespace editor_font
