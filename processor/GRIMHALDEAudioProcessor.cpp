#include "processor/GRIMHALDEAudioProcessor.h"

GRIMHALDEAudioProcessor::GRIMHALDEAudioProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      parameters(*this, nullptr, "PARAMS", createParameterLayout())
{
    auto startupState = ProcessorState::createStartupState();
    ProcessorState::migratePedalChainState(startupState);
    parameters.replaceState(startupState);

    for (const char* identifier : { "fxStereo", "fxEchoStereo", "fxChamberStereo" })
        if (auto* parameter = parameters.getParameter(identifier))
            parameter->setValueNotifyingHost(1.0f);

    fxEchoStereo = parameters.getRawParameterValue("fxEchoStereo");
    fxChamberStereo = parameters.getRawParameterValue("fxChamberStereo");
    fx1Sync = parameters.getRawParameterValue("fx1Sync");
    fx1PingPong = parameters.getRawParameterValue("fx1PingPong");
    fx2Shimmer = parameters.getRawParameterValue("fx2Shimmer");

    midiBindings.build(getParameters(), parameters.getRawParameterValue("pedalChain"));

    inputParam = parameters.getRawParameterValue("input");
    preParam = parameters.getRawParameterValue("pre");
    gateParam = parameters.getRawParameterValue("gate");
    outputParam = parameters.getRawParameterValue("output");
    irEnableParam = parameters.getRawParameterValue("irenable");
    bypassParam = parameters.getRawParameterValue("bypass");
    toneParam = parameters.getRawParameterValue("tone");
    stereoParam = parameters.getRawParameterValue("stereo");
    pedalBypassParam = parameters.getRawParameterValue("pedalbypass");
    ampBypassParam = parameters.getRawParameterValue("ampbypass");
    eqLowParam = parameters.getRawParameterValue("eq_low");
    eqMidParam = parameters.getRawParameterValue("eq_mid");
    eqHighParam = parameters.getRawParameterValue("eq_high");
    tightParam = parameters.getRawParameterValue("tight");
    tameParam = parameters.getRawParameterValue("tame");
    presenceParam = parameters.getRawParameterValue("presence");
    depthParam = parameters.getRawParameterValue("depth");
    pedalMixParam = parameters.getRawParameterValue("pedalMix");
    gateBypassParam = parameters.getRawParameterValue("gatebypass");
    ampProfileParam = parameters.getRawParameterValue("ampProfile");
    pedalProfileParam = parameters.getRawParameterValue("pedalProfile");
    irChoiceParam = parameters.getRawParameterValue("irChoice");
    transposeParam = parameters.getRawParameterValue("transpose");
    transposeOnParam = parameters.getRawParameterValue("transposeon");
    pedalChainParam = parameters.getRawParameterValue("pedalChain");

    fxBypassParam = parameters.getRawParameterValue("fxbypass");

    parameters.addParameterListener("ampProfile", this);
    parameters.addParameterListener("stereo", this);
}

GRIMHALDEAudioProcessor::~GRIMHALDEAudioProcessor()
{
    stopTimer();
    parameters.removeParameterListener("ampProfile", this);
    parameters.removeParameterListener("stereo", this);
    cancelPendingUpdate();
}

const juce::String GRIMHALDEAudioProcessor::getName() const
{
    return "GRIMHALDE";
}

void GRIMHALDEAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate;
    preparedBlockSize = juce::jmax(1, maximumExpectedSamplesPerBlock);
    tunerFrequency.store(0.0f);
}

void GRIMHALDEAudioProcessor::releaseResources()
{
}

void GRIMHALDEAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    processBlockBypassed(buffer, midiMessages);
}

void GRIMHALDEAudioProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ignoreUnused(midiMessages);

    const int inputChannels = getTotalNumInputChannels();
    const int outputChannels = getTotalNumOutputChannels();

    if (inputChannels == 1 && outputChannels > 1 && buffer.getNumChannels() > 1)
        buffer.copyFrom(1, 0, buffer, 0, 0, buffer.getNumSamples());

    for (int channel = juce::jmax(inputChannels, 2); channel < buffer.getNumChannels(); ++channel)
        buffer.clear(channel, 0, buffer.getNumSamples());
}

double GRIMHALDEAudioProcessor::getTailLengthSeconds() const
{
    return 0.15;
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
    return new juce::GenericAudioProcessorEditor(*this);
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

void GRIMHALDEAudioProcessor::setCurrentProgram(int /*index*/)
{
}

const juce::String GRIMHALDEAudioProcessor::getProgramName(int /*index*/)
{
    return {};
}

void GRIMHALDEAudioProcessor::changeProgramName(int /*index*/, const juce::String& /*newName*/)
{
}

void GRIMHALDEAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    ProcessorState::writeState(parameters, midiBindings, getCustomIrPath(), destData);
}

void GRIMHALDEAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (!ProcessorState::restoreState(data, sizeInBytes, parameters, midiBindings, userResponseAccess()))
        return;

    pendingAmpIndex.store(ProcessorState::roundProfileIndex(ampProfileParam->load()));
    ampReloadPending.store(true);
    stereoChangePending.store(true);
    triggerAsyncUpdate();
}

juce::String GRIMHALDEAudioProcessor::getCustomIrPath() const
{
    const juce::ScopedLock lock(customIrPathLock);
    return customIrPath;
}

ProcessorState::UserResponseAccess GRIMHALDEAudioProcessor::userResponseAccess()
{
    // `load` is where the cabinet stage's loadCustomImpulseResponse connects; while it is empty a
    // restored path is only stored.
    return { [this] { return getCustomIrPath(); },
             [this](const juce::String& path) {
                 const juce::ScopedLock lock(customIrPathLock);
                 customIrPath = path;
             },
             {} };
}

bool GRIMHALDEAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    const auto isMonoOrStereo = [](const juce::AudioChannelSet& set) {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    };

    if (!isMonoOrStereo(input) || !isMonoOrStereo(output))
        return false;

    return !(input == juce::AudioChannelSet::stereo() && output == juce::AudioChannelSet::mono());
}

bool GRIMHALDEAudioProcessor::hasStereoMainBuses() const
{
    const auto* input = getBus(true, 0);
    const auto* output = getBus(false, 0);

    return input != nullptr && output != nullptr && input->getNumberOfChannels() >= 2
           && output->getNumberOfChannels() >= 2;
}

void GRIMHALDEAudioProcessor::parameterChanged(const juce::String& /*parameterID*/, float /*newValue*/)
{
}

void GRIMHALDEAudioProcessor::handleAsyncUpdate()
{
}

void GRIMHALDEAudioProcessor::timerCallback()
{
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new GRIMHALDEAudioProcessor();
}
