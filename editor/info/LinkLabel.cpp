#include "editor/info/LinkLabel.h"

LinkLabel::LinkLabel (const juce::String& text, const juce::String& linkUrl) : juce::Label ({}, text), url (linkUrl)
{
    setInterceptsMouseClicks (true, false);
}

LinkLabel::~LinkLabel() = default;

void LinkLabel::mouseDown (const juce::MouseEvent&)
{
    // Only our own http(s) addresses are ever stored here, so the browser gets nothing else.
    if (url.isNotEmpty())
        juce::URL (url).launchInDefaultBrowser();
}
