#include "processor/GRIMHALDEAudioProcessor.h"

#include "editor/GRIMHALDEAudioProcessorEditor.h"

#include "processor/NamModelLoading.h"

GRIMHALDEAudioProcessor::GRIMHALDEAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMS", createParameterLayout()),
      parameterPush (parameters),
      ampWindows (retireLock, {}),
      cabinets (retireLock, {})
{
    ampWindows.setAdoptionListener ([this] (int profileInUse)
                                    { postAmpEqualiser.jumpToLevelOfProfile (static_cast<float> (profileInUse)); });

    auto startupState = ProcessorState::createStartupState();
    ProcessorState::migratePedalChainState (startupState);
    parameters.replaceState (startupState);

    for (const char* identifier : { "fxStereo", "fxEchoStereo", "fxChamberStereo" })
        if (auto* parameter = parameters.getParameter (identifier))
            parameter->setValueNotifyingHost (1.0f);

    fxEchoStereo = parameters.getRawParameterValue ("fxEchoStereo");
    fxChamberStereo = parameters.getRawParameterValue ("fxChamberStereo");

    registerModelArchitectures();

    midiBindings.build (getParameters(), parameters.getRawParameterValue ("pedalChain"), &parameters);

    inputParam = parameters.getRawParameterValue ("input");
    preParam = parameters.getRawParameterValue ("pre");
    gateParam = parameters.getRawParameterValue ("gate");
    outputParam = parameters.getRawParameterValue ("output");
    irEnableParam = parameters.getRawParameterValue ("irenable");
    bypassParam = parameters.getRawParameterValue ("bypass");
    stereoParam = parameters.getRawParameterValue ("stereo");
    pedalBypassParam = parameters.getRawParameterValue ("pedalbypass");
    ampBypassParam = parameters.getRawParameterValue ("ampbypass");
    eqLowParam = parameters.getRawParameterValue ("eq_low");
    eqMidParam = parameters.getRawParameterValue ("eq_mid");
    eqHighParam = parameters.getRawParameterValue ("eq_high");
    tightParam = parameters.getRawParameterValue ("tight");
    tameParam = parameters.getRawParameterValue ("tame");
    presenceParam = parameters.getRawParameterValue ("presence");
    depthParam = parameters.getRawParameterValue ("depth");
    gateBypassParam = parameters.getRawParameterValue ("gatebypass");
    ampProfileParam = parameters.getRawParameterValue ("ampProfile");
    irChoiceParam = parameters.getRawParameterValue ("irChoice");
    transposeParam = parameters.getRawParameterValue ("transpose");
    transposeOnParam = parameters.getRawParameterValue ("transposeon");
    pedalChainParam = parameters.getRawParameterValue ("pedalChain");

    pitchShifter = std::make_unique<morvak::dsp::PitchShifter>();

    fxBypassParam = parameters.getRawParameterValue ("fxbypass");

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
