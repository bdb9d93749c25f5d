/*
 * Diverts right presses to onRightClick and passes other presses to ImageButton. rightDown lasts
 * from the press to its release, so the base class gets no drag or release for a press it was not
 * told about.
 */
#include "editor/controls/PageButton.h"

PageButton::PageButton() : juce::ImageButton (juce::String()) {}

PageButton::~PageButton() = default;

void PageButton::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
    {
        rightDown = true;
        if (onRightClick)
            onRightClick();
        return;
    }

    rightDown = false;
    juce::ImageButton::mouseDown (event);
}

void PageButton::mouseDrag (const juce::MouseEvent& event)
{
    if (!rightDown)
        juce::ImageButton::mouseDrag (event);
}

void PageButton::mouseUp (const juce::MouseEvent& event)
{
    if (rightDown)
    {
        rightDown = false;
        return;
    }

    juce::ImageButton::mouseUp (event);
}
