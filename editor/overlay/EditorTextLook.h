#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's look with every text it draws for buttons, labels and popup menus set in the
// editor's installed font family, at the framework's own sizes.
class EditorTextLook : public juce::LookAndFeel_V4
{
public:
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    juce::Font getLabelFont (juce::Label& label) override;
    juce::Font getPopupMenuFont() override;
};
