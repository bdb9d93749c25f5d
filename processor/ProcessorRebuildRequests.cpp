#include "processor/GRIMHALDEAudioProcessor.h"

// Profile and stereo changes need new amplifier models, which load on the message thread. The
// listener may run on the audio thread (host automation), so it only raises flags; the processor's
// timer, or the asynchronous update after a state restore, builds and publishes.

void GRIMHALDEAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == "ampProfile")
    {
        const int profile = roundProfileIndex (newValue);
        if (pendingAmpIndex.exchange (profile) != profile)
            ampReloadPending.store (true);
    }
    else if (parameterID == "stereo")
    {
        stereoChangePending.store (true);
    }
}

void GRIMHALDEAudioProcessor::handleAsyncUpdate()
{
    if (ampReloadPending.exchange (false))
    {
        const int target = roundProfileIndex (ampProfileParam->load());
        const auto published = ampWindows.getPublishedWindow();
        const bool stereo = hasStereoMainBuses();

        if (published == nullptr || published->centreProfile != target || (stereo && !published->everySlotHasRight()))
        {
            if (auto window = ampWindows.buildAmpModelWindow (target, stereo, published))
                ampWindows.publishAmpModelWindow (std::move (window));
        }
    }

    if (stereoChangePending.exchange (false) && isOn (stereoParam))
        addRightChannelModels();
}

void GRIMHALDEAudioProcessor::addRightChannelModels()
{
    if (!hasStereoMainBuses())
        return;

    const auto published = ampWindows.getPublishedWindow();
    if (published == nullptr || published->everySlotHasRight())
        return;

    if (auto window = ampWindows.buildAmpModelWindow (published->centreProfile, true, published))
        ampWindows.publishAmpModelWindow (std::move (window));
}

void GRIMHALDEAudioProcessor::timerCallback()
{
    midiBindings.deliverParameterChanges ([this] (const juce::String& parameterId, float value)
                                          { parameterChanged (parameterId, value); });

    if (ampReloadPending.load() || stereoChangePending.load())
        handleAsyncUpdate();

    ampWindows.collectRetiredModels();
    cabinets.collectRetiredEngines();
}
