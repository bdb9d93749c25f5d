#pragma once

#include "processor/AmpWindowManager.h"
#include "processor/CabinetImpulseResponses.h"
#include "processor/LevelMeters.h"
#include "processor/MidiBindingTable.h"
#include "processor/ParameterDescriptors.h"
#include "processor/ProcessorState.h"
#include "processor/SampleDelay.h"
#include "processor/SignalChain.h"
#include "processor/TunerAnalyser.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The plug-in's audio processor: the one object every wrapper creates, prepares, feeds with audio,
// asks for its state and destroys. It owns the parameter tree, the state, the MIDI-learn table,
// the amplifier models and cabinet responses, and the values that the editor reads; it cuts each
// block into pieces and hands them to the signal chain, which owns the audio road itself.
class GRIMHALDEAudioProcessor : public juce::AudioProcessor,
                                public juce::AudioProcessorValueTreeState::Listener,
                                public juce::AsyncUpdater,
                                public juce::Timer
{
public:
    GRIMHALDEAudioProcessor();
    ~GRIMHALDEAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    // True when there is a main input and a main output bus and both carry at least two channels.
    bool hasStereoMainBuses() const;

    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameters; }

    // Reads a user impulse-response file (WAV, AIFF, FLAC) into the cabinet's user engine; false
    // when it cannot be used, and then the response and path in use stay.
    bool loadCustomImpulseResponse (const juce::File& file);

    // Published for the editor: written by the audio road once per piece.
    std::atomic<float> tunerFrequency { 0.0f };
    std::atomic<int> tunerNote { -1 };
    std::atomic<float> tunerCents { 0.0f };
    std::atomic<bool> tunerActive { false };

    std::atomic<float> inputMeterLeft { 0.0f };
    std::atomic<float> inputMeterRight { 0.0f };
    std::atomic<float> outputMeterLeft { 0.0f };
    std::atomic<float> outputMeterRight { 0.0f };

    // The parameter layout's size; the MIDI-learn table holds an entry for each.
    static constexpr int numParameters = parameterCount;
    static_assert (numParameters <= MidiBindingTable::maxParameterEntries,
                   "the MIDI-learn table needs an entry for every parameter");

    // MIDI learn: the editor arms, lists and clears bindings here (atomics only).
    MidiBindingTable midiBindings;

    // Whether a user impulse response has been loaded (or restored with the state) since start.
    bool hasUserImpulseResponse() const noexcept { return cabinets.hasUserEngine(); }

    // Full path of the user's impulse-response file, empty when none.
    juce::String getCustomIrPath() const;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // How often replaced model windows and cabinet engines are looked at to be freed, and flagged
    // rebuild requests and MIDI-made parameter changes are picked up.
    static constexpr int timerIntervalMs = 25;

    void renderPieces (juce::AudioBuffer<float>& buffer, int& rendered, int end);
    void processChunk (juce::AudioBuffer<float>& piece);
    void addRightChannelModels();
    bool isOn (const std::atomic<float>* parameter) const noexcept { return parameter->load() > 0.5f; }

    std::atomic<bool> ampReloadPending { false };
    std::atomic<int> pendingAmpIndex { 0 };
    std::atomic<bool> stereoChangePending { false };

    juce::AudioProcessorValueTreeState parameters;

    std::atomic<float>* stereoParam = nullptr;
    std::atomic<float>* ampProfileParam = nullptr;
    std::atomic<float>* pedalChainParam = nullptr;

    // Shared by every retire list (replaced model windows and user cabinet engines); taken only
    // on the message thread and while no piece runs.
    juce::CriticalSection retireLock;
    AmpWindowManager ampWindows;
    CabinetImpulseResponses cabinets;

    SignalChain signalChain { parameters, ampWindows, cabinets };

    TunerAnalyser tunerAnalyser { tunerFrequency, tunerNote, tunerCents };
    LevelMeters levelMeters { inputMeterLeft, inputMeterRight, outputMeterLeft, outputMeterRight };

    double currentSampleRate = 44100.0;
    int preparedBlockSize = 512;
    // What the gate's buffers and the delays of the bypass roads hold: at least 65536 samples,
    // and never less than a piece.
    int workCapacity = 65536;

    // For the host's bypass: the input, as late as the road through the amplifier.
    SampleDelay hostBypassDelay;

    // What state save and restore need of the user impulse response.
    ProcessorState::UserResponseAccess userResponseAccess();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GRIMHALDEAudioProcessor)
};
