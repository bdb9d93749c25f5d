#pragma once

#include <juce_graphics/juce_graphics.h>

// Fonts of the board's own texts. "Arial" is asked for; on a system without it the framework draws
// nothing, so the first installed of Arial, Liberation Sans and the default sans-serif is used.
namespace board
{
inline const juce::String& labelTypefaceName()
{
    static const juce::String name = []
    {
        const auto installed = juce::Font::findAllTypefaceNames();

        for (const auto* candidate : { "Arial", "Liberation Sans" })
            if (installed.contains (candidate))
                return juce::String (candidate);

        return juce::Font::getDefaultSansSerifFontName();
    }();

    return name;
}

inline juce::Font labelFont (float height, bool bold = true)
{
    return juce::Font (labelTypefaceName(), height, bold ? juce::Font::bold : juce::Font::plain);
}
} // namespace board
