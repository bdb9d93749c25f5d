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
#include "processor/ParameterPush.h"
#include "processor/PostAmpEqualiser.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

// The audio road of one piece, from the input gain to the output gain: transposition, noise gate,
// the pedal board inside its gate stage, the amplifier section with its equaliser, the cabinet,
// the effects, and the roads around the amplifier ("ampbypass") and the whole chain ("bypass").
// The processor around it cuts blocks into pieces, meters them and runs the tuner.
//
// The amplifier windows and cabinet engines are the processor's (they are built and loaded on the
// message thread); the chain uses them on the audio side and prepares and releases them.
//
// Threads: construction, prepare and release while no piece runs; beginPiece, processInput and
// process on the audio thread, which allocate nothing and take no lock.
class SignalChain
{
public:
    SignalChain (juce::AudioProcessorValueTreeState& parameters,
                 AmpWindowManager& ampWindows,
                 CabinetImpulseResponses& cabinets);

    // Sizes every stage for the rate and pieces of up to blockSize samples, builds the first
    // amplifier window and the cabinet engines, and starts every gain and road where the current
    // parameters put them, so no ramp or fade follows. workCapacity: what the gate's buffers and
    // the delays of the bypass roads hold (never less than a piece).
    void prepare (double sampleRate, int blockSize, int workCapacity, bool stereoMainBuses);

    // Drops the amplifier windows and the built-in cabinet engines and resets the stages.
    void release();

    // False before the first preparation and after a release: pieces are then silenced.
    bool isPrepared() const noexcept { return gateChannelPointers.size() >= 2; }

    // Once per piece, tuner or not: adopts a published amplifier window (held while the tuner,
    // "bypass" or "ampbypass" keeps the models out), takes the piece's gains and hands the
    // current parameters to the pedals and effects.
    void beginPiece (bool tunerRuns, juce::AudioPlayHead* playHead);

    // The input stage before the input meters: the input gain and the transposition.
    void processInput (juce::AudioBuffer<float>& piece, int processedChannels);

    // The rest of the piece after the input meters: the noise gate, then the chain (or, with
    // "bypass" on, the gated input as late as the chain's output), ending with the output gain.
    void process (juce::AudioBuffer<float>& piece, int processedChannels);

    // The amplifier's delay in host samples (0 at 48 kHz), which every road shares.
    int getLatencySamples() const noexcept { return ampRunner.getLatencySamples(); }

    // The host tempo last reported (120 until a host reports one).
    double getHostBpm() const noexcept { return parameterPush.getHostBpm(); }

private:
    // Added to "output" before conversion: "output" at 0 dB plays at +4.542 dB.
    static constexpr float outputOffsetDb = 4.542f;

    void processSignalChain (juce::AudioBuffer<float>& piece,
                             int numSamples,
                             int processedChannels,
                             float preGain,
                             float outputGain,
                             bool noiseGateRan);
    void updateEqualiserCoefficients();
    void runNoiseGate (juce::AudioBuffer<float>& piece, int numSamples, int processedChannels);
    void updateGateThreshold (float thresholdDb);
    CabinetStage::Engines cabinetEngines() const noexcept;
    static bool isOn (const std::atomic<float>* parameter) noexcept { return parameter->load() > 0.5f; }

    AmpWindowManager& ampWindows;
    CabinetImpulseResponses& cabinets;

    std::atomic<float>* fxEchoStereo = nullptr;
    std::atomic<float>* fxChamberStereo = nullptr;

    std::atomic<float>* inputParam = nullptr;
    std::atomic<float>* preParam = nullptr;
    std::atomic<float>* gateParam = nullptr;
    std::atomic<float>* outputParam = nullptr;
    std::atomic<float>* irEnableParam = nullptr;
    std::atomic<float>* bypassParam = nullptr;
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

    std::unique_ptr<morvak::dsp::PitchShifter> pitchShifter;
    morvak::dsp::PedalBoardDsp pedalBoard;
    morvak::dsp::FxRack effects;
    morvak::dsp::PedalGate pedalGate;

    std::atomic<float>* fxBypassParam = nullptr;
    ParameterPush parameterPush;

    float lastInputGain = 1.0f;
    float lastPreGain = 1.0f;
    float lastOutputGain = 1.0f;
    DbGainCache inputGainCache;
    DbGainCache preGainCache;
    DbGainCache outputGainCache;

    // What beginPiece read for the piece in progress.
    struct PieceSettings
    {
        float inputGain = 1.0f;
        float preGain = 1.0f;
        float outputGain = 1.0f;
        bool gateRuns = true;
    };
    PieceSettings pieceSettings;

    ::dsp::noise_gate::Trigger noiseGateTrigger;
    ::dsp::noise_gate::Gain noiseGateGain;
    float lastGateThresholdDb = 1000.0f;
    double lastGateSampleRate = 0.0;

    PostAmpEqualiser postAmpEqualiser;
    AmpRunner ampRunner;
    std::vector<float*> gateChannelPointers;

    double currentSampleRate = 44100.0;
    int preparedBlockSize = 512;
    // Whether both main buses were stereo at the last preparation (a layout change re-prepares).
    bool stereoMainBuses = true;

    CabinetStage cabinetStage;

    // The roads that skip the amplifier ("ampbypass") and the whole chain ("bypass"), each as late
    // as the road through the amplifier.
    BypassRoad ampRoad;
    BypassRoad chainRoad;

    JUCE_DECLARE_NON_COPYABLE (SignalChain)
};
