#include "editor/skin/EditorFont.h"

namespace editor_font
{
juce::String chooseFamily (const juce::StringArray& installedFamilies)
{
    for (const auto* wanted : { "Arial", "Liberation Sans" })
        if (installedFamilies.contains (wanted, true))
            return wanted;

    return juce::Font::getDefaultSansSerifFontName();
}

const juce::String& familyName()
{
    static const juce::String chosen = chooseFamily (juce::Font::findAllTypefaceNames());
    return chosen;
}

juce::Font font (float height, int styleFlags)
{
    return juce::Font (familyName(), height, styleFlags);
}
} // namespace editor_font
