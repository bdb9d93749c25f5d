#pragma once

#include "dsp/PedalGate.h"
#include "dsp/effects/FxRack.h"
#include "dsp/pedals/PedalBoardDsp.h"
#include "dsp/pitch/PitchShifter.h"
#include "noisegate/NoiseGate.h"
#include "processor/AmpRunner.h"
#include "processor/AmpWindowManager.h"
#include "processor/BypassRoad.h"
#include "processor/CabinetImpulseResponses.h"
#include "processor/CabinetStage.h"
#include "processor/DbGainCache.h"
#include "processor/LevelMeters.h"
#include "processor/MidiBindingTable.h"
#include "processor/ParameterDescriptors.h"
#include "processor/ParameterPush.h"
#include "processor/PostAmpEqualiser.h"
#include "processor/ProcessorState.h"
#include "processor/TunerAnalyser.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The plug-in's audio processor: the one object every wrapper creates, prepares, feeds with audio,
// asks for its state and destroys. It owns the parameter tree, the blocks of the audio road and
// the values that the editor reads.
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

    // Added to "output" before conversion: "output" at 0 dB plays at +4.542 dB.
    static constexpr float outputOffsetDb = 4.542f;
    // How often replaced model windows and cabinet engines are looked at to be freed, and flagged
    // rebuild requests and MIDI-made parameter changes are picked up.
    static constexpr int timerIntervalMs = 25;

    void renderPieces (juce::AudioBuffer<float>& buffer, int& rendered, int end);
    void processChunk (juce::AudioBuffer<float>& piece);
    void processSignalChain (juce::AudioBuffer<float>& piece,
                             int numSamples,
                             int processedChannels,
                             float preGain,
                             float outputGain,
                             bool noiseGateRan);
    void updateEqualiserCoefficients();
    void runNoiseGate (juce::AudioBuffer<float>& piece, int numSamples, int processedChannels);
    void updateGateThreshold (float thresholdDb);
    void addRightChannelModels();
    CabinetStage::Engines cabinetEngines() const noexcept;
    bool isOn (const std::atomic<float>* parameter) const noexcept { return parameter->load() > 0.5f; }

    std::atomic<float>* fxEchoStereo = nullptr;
    std::atomic<float>* fxChamberStereo = nullptr;

    std::atomic<bool> ampReloadPending { false };
    std::atomic<int> pendingAmpIndex { 0 };
    std::atomic<bool> stereoChangePending { false };

    juce::AudioProcessorValueTreeState parameters;

    std::atomic<float>* inputParam = nullptr;
    std::atomic<float>* preParam = nullptr;
    std::atomic<float>* gateParam = nullptr;
    std::atomic<float>* outputParam = nullptr;
    std::atomic<float>* irEnableParam = nullptr;
    std::atomic<float>* bypassParam = nullptr;
    std::atomic<float>* stereoParam = nullptr;
    std::atomic<float>* pedalBypassParam = nullptr;
    std::atomic<float>* ampBypassParam = nullptr;
    std::atomic<float>* eqLowParam = nullptr;
    std::atomic<float>* eqMidParam = nullptr;
    std::atomic<float>* eqHighParam = nullptr;
    std::atomic<float>* tightParam = nullptr;
    std::atomic<float>* tameParam = nullptr;
    std::atomic<float>* presenceParam = nullptr;
    std::atomic<float>* depthParam = nullptr;
    std::atomic<float>* gateBypassParam = nullptr;
    std::atomic<float>* ampProfileParam = nullptr;
    std::atomic<float>* irChoiceParam = nullptr;
    std::atomic<float>* transposeParam = nullptr;
    std::atomic<float>* transposeOnParam = nullptr;
    std::atomic<float>* pedalChainParam = nullptr;

    std::unique_ptr<morvak::dsp::PitchShifter> pitchShifter;
    morvak::dsp::PedalBoardDsp pedalBoard;
    morvak::dsp::FxRack effects;
    morvak::dsp::PedalGate pedalGate;

    std::atomic<float>* fxBypassParam = nullptr;
    ParameterPush parameterPush;

    // Shared by every retire list (replaced model windows and user cabinet engines); taken only
    // on the message thread and while no piece runs.
    juce::CriticalSection retireLock;
    AmpWindowManager ampWindows;
    CabinetImpulseResponses cabinets;

    float lastInputGain = 1.0f;
    float lastPreGain = 1.0f;
    float lastOutputGain = 1.0f;
    DbGainCache inputGainCache;
    DbGainCache preGainCache;
    DbGainCache outputGainCache;

    ::dsp::noise_gate::Trigger noiseGateTrigger;
    ::dsp::noise_gate::Gain noiseGateGain;
    float lastGateThresholdDb = 1000.0f;
    double lastGateSampleRate = 0.0;

    PostAmpEqualiser postAmpEqualiser;
    AmpRunner ampRunner { ampWindows };
    std::vector<float*> gateChannelPointers;

    TunerAnalyser tunerAnalyser { tunerFrequency, tunerNote, tunerCents };
    LevelMeters levelMeters { inputMeterLeft, inputMeterRight, outputMeterLeft, outputMeterRight };

    double currentSampleRate = 44100.0;
    int preparedBlockSize = 512;
    // What the gate's buffers and the delays of the bypass roads hold: at least 65536 samples,
    // and never less than a piece.
    int workCapacity = 65536;
    // Whether both main buses were stereo at the last preparation (a layout change re-prepares).
    bool stereoMainBuses = true;

    CabinetStage cabinetStage;

    // The roads that skip the amplifier ("ampbypass"), the whole chain ("bypass") and, for the
    // host's bypass, the processor: each as late as the road through the amplifier.
    BypassRoad ampRoad;
    BypassRoad chainRoad;
    SampleDelay hostBypassDelay;

    // What state save and restore need of the user impulse response.
    ProcessorState::UserResponseAccess userResponseAccess();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GRIMHALDEAudioProcessor)
};
