#pragma once

#include <juce_events/juce_events.h>

// Runs the message loop of the test thread for a while, so that timers and async updates fire.
inline void runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
