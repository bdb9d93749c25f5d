#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A credit line that opens its web page in the default browser when clicked. It looks like every
// other credit line.
struct LinkLabel : public juce::Label
{
    LinkLabel (const juce::String& text, const juce::String& linkUrl);
    ~LinkLabel() override;

    void mouseDown (const juce::MouseEvent& event) override;

    juce::String url;
};
