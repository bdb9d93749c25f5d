/*
 * Supplies the editor's font wherever the framework asks for one.
 */
#include "editor/overlay/EditorTextLook.h"

#include "editor/skin/EditorFont.h"

#include <algorithm>

juce::Font EditorTextLook::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A 20 pixel high button gets size 12; from 27 pixels up the size stays at 16.
    return editor_font::font (std::min (16.0f, static_cast<float> (buttonHeight) * 0.6f));
}

juce::Font EditorTextLook::getLabelFont (juce::Label& label)
{
    return editor_font::font (label.getFont().getHeight());
}

juce::Font EditorTextLook::getPopupMenuFont()
{
    return editor_font::font (17.0f);
}
