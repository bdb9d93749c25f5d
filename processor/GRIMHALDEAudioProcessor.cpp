#include "processor/GRIMHALDEAudioProcessor.h"

#include "editor/GRIMHALDEAudioProcessorEditor.h"

#include "dsp/effects/EchoEffect.h"
#include "processor/NamModelLoading.h"

#include <cmath>

GRIMHALDEAudioProcessor::GRIMHALDEAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMS", createParameterLayout()),
      ampWindows (retireLock, {}),
      cabinets (retireLock, {})
{
    auto startupState = ProcessorState::createStartupState();
    ProcessorState::migratePedalChainState (startupState);
    parameters.replaceState (startupState);

    for (const char* identifier : { "fxStereo", "fxEchoStereo", "fxChamberStereo" })
        if (auto* parameter = parameters.getParameter (identifier))
            parameter->setValueNotifyingHost (1.0f);

    registerModelArchitectures();

    stereoParam = parameters.getRawParameterValue ("stereo");
    ampProfileParam = parameters.getRawParameterValue ("ampProfile");
    pedalChainParam = parameters.getRawParameterValue ("pedalChain");

    midiBindings.build (getParameters(), pedalChainParam, &parameters);

    parameters.addParameterListener ("ampProfile", this);
    parameters.addParameterListener ("stereo", this);

    // Runs for the processor's whole life: it frees retired objects and picks up what the audio
    // thread and the parameter listener could only flag.
    startTimer (timerIntervalMs);
}

GRIMHALDEAudioProcessor::~GRIMHALDEAudioProcessor()
{
    stopTimer();
    parameters.removeParameterListener ("ampProfile", this);
    parameters.removeParameterListener ("stereo", this);
    cancelPendingUpdate();
}

//==============================================================================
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

    pendingAmpIndex.store (roundProfileIndex (ampProfileParam->load()));
    signalChain.prepare (sampleRate, samplesPerBlock, workCapacity, hasStereoMainBuses());

    const int latency = signalChain.getLatencySamples();
    if (getLatencySamples() != latency)
        setLatencySamples (latency);
    hostBypassDelay.prepare (latency, workCapacity);

    tunerAnalyser.prepare (sampleRate);
}

void GRIMHALDEAudioProcessor::releaseResources()
{
    signalChain.release();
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
                      * 60.0 / juce::jmax (signalChain.getHostBpm(), 20.0)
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

//==============================================================================
// The frame around the signal chain: a block is cut into pieces at the MIDI messages the learn
// table wants; every piece runs the signal chain between the input and output meters, or the
// tuner instead of everything.

void GRIMHALDEAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const int numSamples = buffer.getNumSamples();
    int rendered = 0;

    // The host's bypass, should it start, carries on from this input.
    hostBypassDelay.push (
        buffer.getArrayOfReadPointers(), juce::jmin (buffer.getNumChannels(), SampleDelay::maxChannels), numSamples);

    for (const auto metadata : midiMessages)
    {
        if (metadata.numBytes > 3)
            continue;

        const auto message = metadata.getMessage();
        if (!midiBindings.shouldHandleMessage (message))
            continue;

        const int position = juce::jlimit (rendered, numSamples, metadata.samplePosition);
        renderPieces (buffer, rendered, position);
        midiBindings.handleMidiMessage (message);
    }

    renderPieces (buffer, rendered, numSamples);
    midiMessages.clear();
}

void GRIMHALDEAudioProcessor::renderPieces (juce::AudioBuffer<float>& buffer, int& rendered, int end)
{
    const int channels = juce::jmin (buffer.getNumChannels(), 2);

    while (rendered < end)
    {
        const int length = juce::jmin (end - rendered, juce::jmax (1, preparedBlockSize));
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), channels, rendered, length);
        processChunk (piece);
        rendered += length;
    }
}

void GRIMHALDEAudioProcessor::processChunk (juce::AudioBuffer<float>& piece)
{
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = piece.getNumSamples();
    const int pieceChannels = piece.getNumChannels();
    const int totalInputs = getTotalNumInputChannels();
    const int processedChannels = juce::jmin (totalInputs > 0 ? totalInputs : pieceChannels, pieceChannels);

    for (int channel = processedChannels; channel < juce::jmin (getTotalNumOutputChannels(), pieceChannels); ++channel)
        piece.clear (channel, 0, numSamples);

    if (processedChannels <= 0 || !signalChain.isPrepared())
    {
        piece.clear();
        levelMeters.silenceAll();
        return;
    }

    const bool tunerRuns = tunerActive.load (std::memory_order_relaxed);
    signalChain.beginPiece (tunerRuns, getPlayHead());

    if (tunerRuns)
    {
        levelMeters.meterInput (piece, numSamples, currentSampleRate);
        tunerAnalyser.analysePiece (piece, numSamples, processedChannels);
        levelMeters.decayOutput();
        piece.clear();
        return;
    }

    tunerAnalyser.stop();

    signalChain.processInput (piece, processedChannels);
    levelMeters.meterInput (piece, numSamples, currentSampleRate);
    signalChain.process (piece, processedChannels);
    levelMeters.meterOutput (piece, numSamples);
}

void GRIMHALDEAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();

    // The host's bypass arrives as late as the processed road, so its delay compensation holds.
    const int delayedChannels = juce::jmin (buffer.getNumChannels(), SampleDelay::maxChannels);
    for (int start = 0; start < numSamples; start += workCapacity)
    {
        juce::AudioBuffer<float> run (
            buffer.getArrayOfWritePointers(), delayedChannels, start, juce::jmin (workCapacity, numSamples - start));
        hostBypassDelay.process (run.getArrayOfWritePointers(), delayedChannels, run.getNumSamples());
    }
    const auto* inputBus = getBus (true, 0);
    const int inputBusChannels = inputBus != nullptr ? inputBus->getNumberOfChannels() : 0;

    for (int channel = inputBusChannels; channel < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
         ++channel)
        buffer.clear (channel, 0, numSamples);

    if (getTotalNumInputChannels() == 1 && buffer.getNumChannels() > 1 && numSamples > 0)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
}

//==============================================================================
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

//==============================================================================
const juce::String GRIMHALDEAudioProcessor::getName() const
{
    return "GRIMHALDE";
}

bool GRIMHALDEAudioProcessor::acceptsMidi() const
{
    return true;
}

bool GRIMHALDEAudioProcessor::producesMidi() const
{
    return false;
}

bool GRIMHALDEAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* GRIMHALDEAudioProcessor::createEditor()
{
    return new GRIMHALDEAudioProcessorEditor (*this);
}

bool GRIMHALDEAudioProcessor::hasEditor() const
{
    return true;
}

int GRIMHALDEAudioProcessor::getNumPrograms()
{
    return 1;
}

int GRIMHALDEAudioProcessor::getCurrentProgram()
{
    return 0;
}

void GRIMHALDEAudioProcessor::setCurrentProgram (int /*index*/) {}

const juce::String GRIMHALDEAudioProcessor::getProgramName (int /*index*/)
{
    // Hosts and the VST3 validators expect every program to have a name.
    return "Default";
}

void GRIMHALDEAudioProcessor::changeProgramName (int /*index*/, const juce::String& /*newName*/) {}

void GRIMHALDEAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    ProcessorState::writeState (parameters, midiBindings, getCustomIrPath(), destData);
}

void GRIMHALDEAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (!ProcessorState::restoreState (data, sizeInBytes, parameters, midiBindings, userResponseAccess()))
        return;

    pendingAmpIndex.store (roundProfileIndex (ampProfileParam->load()));
    ampReloadPending.store (true);
    stereoChangePending.store (true);

    // On the message thread the models are built now, so that a render that starts right after
    // the restore (an offline bounce) plays the restored profile the same way every time.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

juce::String GRIMHALDEAudioProcessor::getCustomIrPath() const
{
    return cabinets.getCustomIrPath();
}

bool GRIMHALDEAudioProcessor::loadCustomImpulseResponse (const juce::File& file)
{
    return cabinets.loadCustomImpulseResponse (file);
}

ProcessorState::UserResponseAccess GRIMHALDEAudioProcessor::userResponseAccess()
{
    return { [this] { return cabinets.getCustomIrPath(); },
             [this] (const juce::String& path) { cabinets.setCustomIrPath (path); },
             [this] (const juce::File& file) { return cabinets.loadCustomImpulseResponse (file); } };
}

bool GRIMHALDEAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    const auto isMonoOrStereo = [] (const juce::AudioChannelSet& set)
    { return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo(); };

    if (!isMonoOrStereo (input) || !isMonoOrStereo (output))
        return false;

    return !(input == juce::AudioChannelSet::stereo() && output == juce::AudioChannelSet::mono());
}

bool GRIMHALDEAudioProcessor::hasStereoMainBuses() const
{
    const auto* input = getBus (true, 0);
    const auto* output = getBus (false, 0);

    return input != nullptr && output != nullptr && input->getNumberOfChannels() >= 2
           && output->getNumberOfChannels() >= 2;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new GRIMHALDEAudioProcessor();
}
