#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A page tab: a picture button whose right click calls onRightClick instead of pressing it.
class PageButton : public juce::ImageButton
{
public:
    PageButton();
    ~PageButton() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    std::function<void()> onRightClick;
    int lastLedState = -1; // the state last drawn by the page switch
    bool rightDown = false;
};
