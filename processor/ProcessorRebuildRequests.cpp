#include "processor/GRIMHALDEAudioProcessor.h"

// Profile and stereo changes need new amplifier models, which load on the message thread: the
// listener only raises flags, the asynchronous update builds and publishes.

void GRIMHALDEAudioProcessor::parameterChanged(const juce::String& parameterID, float newValue)
{
    if (parameterID == "ampProfile")
    {
        const int profile = ProcessorState::roundProfileIndex(newValue);
        if (pendingAmpIndex.exchange(profile) != profile)
        {
            ampReloadPending.store(true);
            triggerAsyncUpdate();
        }
    }
    else if (parameterID == "stereo")
    {
        stereoChangePending.store(true);
        triggerAsyncUpdate();
    }
}

void GRIMHALDEAudioProcessor::handleAsyncUpdate()
{
    ampReloadPending.exchange(false);
    stereoChangePending.exchange(false);
}

void GRIMHALDEAudioProcessor::timerCallback()
{
    cabinets.collectRetiredEngines();

    const juce::ScopedLock lock(retireLock);
    if (!cabinets.hasRetiredEngines())
        stopTimer();
}
