#include "processor/GRIMHALDEAudioProcessor.h"

#include "dsp/effects/EchoEffect.h"

#include <cmath>

// Preparation sizes every buffer of the audio road for the rate and block size and loads the
// first amplifier window and the cabinet engines, so the first piece finds everything in place
// and nothing on the audio thread allocates.

void GRIMHALDEAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Preparation runs with the audio road's floating-point mode and gives the calling thread
    // (often the host's message thread, shared with other plug-ins) its own mode back; every
    // piece sets the mode for itself on the audio thread.
    const juce::ScopedNoDenormals noDenormals;

    currentSampleRate = sampleRate;
    const int samplesPerBlock = juce::jmax (1, maximumExpectedSamplesPerBlock);
    preparedBlockSize = samplesPerBlock;
    workCapacity = juce::jmax (samplesPerBlock, 65536);

    stereoMainBuses = hasStereoMainBuses();
    ampRunner.prepare (sampleRate, samplesPerBlock);

    pedalBoard.prepare (sampleRate, samplesPerBlock);
    effects.prepare (sampleRate, samplesPerBlock);
    pedalGate.prepare (sampleRate, samplesPerBlock);

    if (pitchShifter != nullptr)
    {
        pitchShifter->setSemitones (static_cast<int> (std::lround (transposeParam->load())));
        pitchShifter->setEnabled (isOn (transposeOnParam));
        pitchShifter->prepare (sampleRate, samplesPerBlock, 2);
    }

    if (getLatencySamples() != ampRunner.getLatencySamples())
        setLatencySamples (ampRunner.getLatencySamples());

    noiseGateTrigger.AddListener (&noiseGateGain);
    lastGateThresholdDb = 1000.0f;
    lastGateSampleRate = 0.0;
    updateGateThreshold (gateParam->load());

    postAmpEqualiser.prepare (sampleRate);

    const int ampIndex = roundProfileIndex (ampProfileParam->load());
    pendingAmpIndex.store (ampIndex);

    ampWindows.prepare (sampleRate, samplesPerBlock, ampIndex, stereoMainBuses);
    cabinets.prepare (sampleRate);

    gateChannelPointers.assign (2, nullptr);
    noiseGateTrigger.Prepare (2, static_cast<std::size_t> (workCapacity));
    noiseGateGain.Prepare (2, static_cast<std::size_t> (workCapacity));

    tunerAnalyser.prepare (sampleRate);

    lastInputGain = dbToGainCached (inputGainCache, inputParam->load());
    lastPreGain = dbToGainCached (preGainCache, preParam->load());
    lastOutputGain = dbToGainCached (outputGainCache, outputParam->load() + outputOffsetDb);
    postAmpEqualiser.jumpToLevelOfProfile (ampProfileParam->load());
    updateEqualiserCoefficients();
    postAmpEqualiser.jumpToCompensationGain (isOn (irEnableParam));

    const bool ampSectionRuns = !isOn (ampBypassParam) && ampWindows.getCurrentWindow() != nullptr;
    const int latency = ampRunner.getLatencySamples();
    ampRoad.prepare (sampleRate, latency, workCapacity, !ampSectionRuns);
    chainRoad.prepare (sampleRate, latency, workCapacity, isOn (bypassParam));
    hostBypassDelay.prepare (latency, workCapacity);
    cabinetStage.prepare (
        irChoiceParam->load(), isOn (irEnableParam), cabinetEngines(), ampSectionRuns, ampProfileParam->load());
}

void GRIMHALDEAudioProcessor::releaseResources()
{
    ampWindows.release();
    cabinets.release();
    ampRunner.release();

    pedalBoard.reset();
    effects.reset();
    pedalGate.prepare (currentSampleRate, preparedBlockSize);

    gateChannelPointers.clear();
}

double GRIMHALDEAudioProcessor::getTailLengthSeconds() const
{
    const auto value = [this] (const char* identifier)
    {
        const auto* raw = parameters.getRawParameterValue (identifier);
        return raw != nullptr ? raw->load() : 0.0f;
    };

    if (value ("fxbypass") > 0.5f)
        return 0.15;

    double tail = 0.15;

    if (value ("fx1On") > 0.5f && value ("fx1Mix") > 0.0f)
    {
        const float time = juce::jlimit (0.0f, 1.0f, value ("fx1Time"));
        const double delaySeconds =
            value ("fx1Sync") > 0.5f
                ? morvak::dsp::echoNoteDivisionBeats (juce::jlimit (0, 20, morvak::dsp::echoSyncDivisionIndex (time)))
                      * 60.0 / juce::jmax (parameterPush.getHostBpm(), 20.0)
                : 1.16 * static_cast<double> (time) + 0.04;

        const double rawFeedback = value ("fx1Feedback");
        const double feedback = juce::jlimit (0.0, 1.0, rawFeedback) * 0.99;
        // The echo falls by 60 dB after this many repeats.
        const double repeats =
            (feedback > 1e-4 && rawFeedback >= 0.0) ? std::ceil (-6.907755278982137 / std::log (feedback)) + 1.0 : 1.0;
        tail = repeats * delaySeconds;
    }

    if (value ("fx2On") > 0.5f && value ("fx2Blend") > 0.0f)
        tail = juce::jmax (tail, value ("fx2Shimmer") > 0.5f ? 20.0 : 12.0);

    return juce::jmin (tail, 240.0);
}
