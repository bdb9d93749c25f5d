#include "processor/GRIMHALDEAudioProcessor.h"

// Profile and stereo changes need new amplifier models, which load on the message thread: the
// listener only raises flags, the asynchronous update builds and publishes.

void GRIMHALDEAudioProcessor::parameterChanged(const juce::String& parameterID, float newValue)
{
    if (parameterID == "ampProfile")
    {
        const int profile = roundProfileIndex(newValue);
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
    if (ampReloadPending.exchange(false))
    {
        const int target = roundProfileIndex(ampProfileParam->load());
        const auto published = ampWindows.getPublishedWindow();
        const bool stereo = hasStereoMainBuses();

        if (published == nullptr || published->centreProfile != target || (stereo && !published->everySlotHasRight()))
        {
            if (auto window = ampWindows.buildAmpModelWindow(target, stereo, published))
                ampWindows.publishAmpModelWindow(std::move(window));
        }
    }

    if (stereoChangePending.exchange(false) && isOn(stereoParam))
        addRightChannelModels();
}

void GRIMHALDEAudioProcessor::addRightChannelModels()
{
    if (!hasStereoMainBuses())
        return;

    const auto published = ampWindows.getPublishedWindow();
    if (published == nullptr || published->everySlotHasRight())
        return;

    if (auto window = ampWindows.buildAmpModelWindow(published->centreProfile, true, published))
        ampWindows.publishAmpModelWindow(std::move(window));
}

void GRIMHALDEAudioProcessor::timerCallback()
{
    ampWindows.collectRetiredModels();
    cabinets.collectRetiredEngines();

    const juce::ScopedLock lock(retireLock);
    if (!ampWindows.hasRetiredWindows() && !cabinets.hasRetiredEngines())
        stopTimer();
}
