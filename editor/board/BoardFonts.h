#pragma once

#include "editor/skin/EditorFont.h"

// Fonts of the board's own texts: the editor's installed family, bold unless said.
namespace board
{
inline juce::Font labelFont (float height, bool bold = true)
{
    return editor_font::font (height, bold ? juce::Font::bold : juce::Font::plain);
}
} // namespace board
