/*
 * Works on one piece in place, in three calls made in order: beginPiece settles the amplifier
 * window and the gains, processInput applies the first gain and the transposition, and process
 * does the rest. The last gains carry the end of one piece's ramp to the start of the next, and
 * the two bypass roads wrap their sections in begin and end pairs. Where the signal is mono,
 * channel 0 alone counts until it is copied to channel 1. prepare comes before all of these, since
 * it sizes the gate's pointer list and sets the starting gains.
 */
#include "processor/SignalChain.h"

#include "processor/PieceRamp.h"

#include <cmath>

SignalChain::SignalChain (juce::AudioProcessorValueTreeState& parameters,
                          AmpWindowManager& windows,
                          CabinetImpulseResponses& cabinetResponses)
    : ampWindows (windows),
      cabinets (cabinetResponses),
      parameterPush (parameters),
      ampRunner (windows)
{
    // The lambda holds a bare pointer to this chain, so it may be called only while the chain
    // lives.
    ampWindows.setAdoptionListener ([this] (int profileInUse)
                                    { postAmpEqualiser.jumpToLevelOfProfile (static_cast<float> (profileInUse)); });

    // The lookups by name happen once here, which leaves plain atomic loads for the audio thread.
    // An unknown name gives a null pointer, and the pointers are used unchecked, so every name
    // must exist in the parameter layout.
    fxEchoStereo = parameters.getRawParameterValue ("fxEchoStereo");
    fxChamberStereo = parameters.getRawParameterValue ("fxChamberStereo");

    inputParam = parameters.getRawParameterValue ("input");
    preParam = parameters.getRawParameterValue ("pre");
    gateParam = parameters.getRawParameterValue ("gate");
    outputParam = parameters.getRawParameterValue ("output");
    irEnableParam = parameters.getRawParameterValue ("irenable");
    bypassParam = parameters.getRawParameterValue ("bypass");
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

    pitchShifter = std::make_unique<morvak::dsp::PitchShifter>();

    fxBypassParam = parameters.getRawParameterValue ("fxbypass");
}

//==============================================================================
// Preparation and release.

void SignalChain::prepare (double sampleRate, int blockSize, int workCapacity, bool stereoBuses)
{
    // Set before the stages because updateGateThreshold reads the rate from this member, and
    // release prepares the pedal gate again with both values.
    currentSampleRate = sampleRate;
    preparedBlockSize = blockSize;
    stereoMainBuses = stereoBuses;

    ampRunner.prepare (sampleRate, blockSize);

    pedalBoard.prepare (sampleRate, blockSize);
    effects.prepare (sampleRate, blockSize);
    pedalGate.prepare (sampleRate, blockSize);

    if (pitchShifter != nullptr)
    {
        pitchShifter->setSemitones (static_cast<int> (std::lround (transposeParam->load())));
        pitchShifter->setEnabled (isOn (transposeOnParam));
        pitchShifter->prepare (sampleRate, blockSize, 2);
    }

    noiseGateTrigger.AddListener (&noiseGateGain);
    // Values that match no real threshold or rate, so the call below hands its settings to the
    // trigger even if neither has changed since the last preparation.
    lastGateThresholdDb = 1000.0f;
    lastGateSampleRate = 0.0;
    updateGateThreshold (gateParam->load());

    postAmpEqualiser.prepare (sampleRate);

    ampWindows.prepare (sampleRate, blockSize, roundProfileIndex (ampProfileParam->load()), stereoMainBuses);
    cabinets.prepare (sampleRate);

    // isPrepared looks for these two entries. runNoiseGate writes one pointer per processed
    // channel without checking the size, so processedChannels must not exceed 2.
    gateChannelPointers.assign (2, nullptr);
    noiseGateTrigger.Prepare (2, static_cast<std::size_t> (workCapacity));
    noiseGateGain.Prepare (2, static_cast<std::size_t> (workCapacity));

    // Each starting gain is computed like its target in beginPiece, offset included: with "output"
    // at 0 dB both are 4.542 dB, a factor of about 1.69.
    lastInputGain = dbToGainCached (inputGainCache, inputParam->load());
    lastPreGain = dbToGainCached (preGainCache, preParam->load());
    lastOutputGain = dbToGainCached (outputGainCache, outputParam->load() + outputOffsetDb);
    postAmpEqualiser.jumpToLevelOfProfile (ampProfileParam->load());
    updateEqualiserCoefficients();
    postAmpEqualiser.jumpToCompensationGain (isOn (irEnableParam));

    // Has to follow ampWindows.prepare, which provides the window. Without a window the amplifier
    // road starts on its skipping side even with "ampbypass" off.
    const bool ampSectionRuns = !isOn (ampBypassParam) && ampWindows.getCurrentWindow() != nullptr;
    // Read after ampRunner.prepare and given to both roads, so that switching either bypass does
    // not shift the signal in time.
    const int latency = ampRunner.getLatencySamples();
    ampRoad.prepare (sampleRate, latency, workCapacity, !ampSectionRuns);
    chainRoad.prepare (sampleRate, latency, workCapacity, isOn (bypassParam));
    cabinetStage.prepare (
        irChoiceParam->load(), isOn (irEnableParam), cabinetEngines(), ampSectionRuns, ampProfileParam->load());
}

void SignalChain::release()
{
    ampWindows.release();
    cabinets.release();
    ampRunner.release();

    pedalBoard.reset();
    effects.reset();
    // Preparing again with the known rate and size serves as the reset here.
    pedalGate.prepare (currentSampleRate, preparedBlockSize);

    // The empty list is what makes isPrepared answer false until the next preparation.
    gateChannelPointers.clear();
}

//==============================================================================
// The input stage: input gain, transposition and noise gate.

void SignalChain::beginPiece (bool tunerRuns, juce::AudioPlayHead* playHead)
{
    ampWindows.updateAmpModelWindow (isOn (ampBypassParam) || isOn (bypassParam) || tunerRuns, stereoMainBuses);

    // The gains are read once per piece, so processInput and process share one set even if a
    // control moves in between. Most other parameters are loaded where they are used.
    pieceSettings.inputGain = dbToGainCached (inputGainCache, inputParam->load());
    pieceSettings.preGain = dbToGainCached (preGainCache, preParam->load());
    pieceSettings.outputGain = dbToGainCached (outputGainCache, outputParam->load() + outputOffsetDb);
    pieceSettings.gateRuns = gateBypassParam->load() < 0.5f;

    parameterPush.push (pedalBoard, effects, playHead);
}

void SignalChain::processInput (juce::AudioBuffer<float>& piece, int processedChannels)
{
    const int numSamples = piece.getNumSamples();

    // The returned gain is where the next piece's ramp starts, which keeps the level continuous
    // across piece borders.
    lastInputGain = applyPieceRamp (piece, processedChannels, numSamples, lastInputGain, pieceSettings.inputGain);

    if (pitchShifter != nullptr)
    {
        // The parameter is rounded to whole semitones, halves away from zero: 2.6 becomes 3 and
        // -1.5 becomes -2. process is called with transposition off as well; setEnabled carries
        // that choice.
        pitchShifter->setSemitones (static_cast<int> (std::lround (transposeParam->load())));
        pitchShifter->setEnabled (isOn (transposeOnParam));
        pitchShifter->process (
            piece.getArrayOfWritePointers(), juce::jmin (piece.getNumChannels(), processedChannels), numSamples);
    }
}

void SignalChain::process (juce::AudioBuffer<float>& piece, int processedChannels)
{
    const int numSamples = piece.getNumSamples();

    if (pieceSettings.gateRuns)
        runNoiseGate (piece, numSamples, processedChannels);

    // "bypass" passes the gated input on, as late as the chain's output and with a fade; one
    // processed channel goes to both outputs.
    if (chainRoad.begin (piece, processedChannels, numSamples, isOn (bypassParam)))
        processSignalChain (piece,
                            numSamples,
                            processedChannels,
                            pieceSettings.preGain,
                            pieceSettings.outputGain,
                            pieceSettings.gateRuns);
    // Called whichever way begin answered, to complete the pair. It covers all channels of the
    // buffer, not just the processed ones, because a mono input ends on both outputs.
    chainRoad.end (piece, piece.getNumChannels(), numSamples);
}

void SignalChain::updateGateThreshold (float thresholdDb)
{
    // The comparison is with the threshold last applied, not last seen, so a slow drift still gets
    // through: two steps of 0.00006 dB add up to 0.00012 and pass the limit of 0.0001.
    if (currentSampleRate == lastGateSampleRate && std::abs (lastGateThresholdDb - thresholdDb) < 1e-4f)
        return;

    noiseGateTrigger.SetParams (::dsp::noise_gate::TriggerParams (0.01, thresholdDb, 0.1, 0.005, 0.01, 0.05));
    noiseGateTrigger.SetSampleRate (currentSampleRate);
    lastGateThresholdDb = thresholdDb;
    lastGateSampleRate = currentSampleRate;
}

void SignalChain::runNoiseGate (juce::AudioBuffer<float>& piece, int numSamples, int processedChannels)
{
    updateGateThreshold (gateParam->load());

    for (int channel = 0; channel < processedChannels; ++channel)
        gateChannelPointers[static_cast<size_t> (channel)] = piece.getWritePointer (channel);

    const auto channels = static_cast<std::size_t> (processedChannels);
    const auto frames = static_cast<std::size_t> (numSamples);
    // The trigger goes first: noiseGateGain was registered as its listener in prepare and depends
    // on what this call works out for the same samples.
    noiseGateTrigger.Process (gateChannelPointers.data(), channels, frames);
    float** gated = noiseGateGain.Process (gateChannelPointers.data(), channels, frames);

    // The gain stage returns its own channel pointers; the copy brings the result back into the
    // piece unless it is there already.
    for (int channel = 0; channel < processedChannels; ++channel)
        if (gated[channel] != gateChannelPointers[static_cast<size_t> (channel)])
            juce::FloatVectorOperations::copy (piece.getWritePointer (channel), gated[channel], numSamples);
}

//==============================================================================
// The chain after the input stage: the pedal board inside its gate stage, the amplifier section,
// the cabinet, the three effects and the output stage.

CabinetStage::Engines SignalChain::cabinetEngines() const noexcept
{
    CabinetStage::Engines engines {};
    // Slot 0 stays empty, so that a cabinet choice, counted from 1, is also its index.
    for (int choice = 1; choice <= CabinetImpulseResponses::userCabinetChoice; ++choice)
        engines[static_cast<size_t> (choice)] = cabinets.getEngine (choice);
    return engines;
}

void SignalChain::updateEqualiserCoefficients()
{
    postAmpEqualiser.updateCoefficients (eqLowParam->load(),
                                         eqMidParam->load(),
                                         eqHighParam->load(),
                                         tightParam->load(),
                                         tameParam->load(),
                                         presenceParam->load(),
                                         depthParam->load());
}

void SignalChain::processSignalChain (juce::AudioBuffer<float>& piece,
                                      int numSamples,
                                      int processedChannels,
                                      float preGain,
                                      float outputGain,
                                      bool noiseGateRan)
{
    const int pieceChannels = piece.getNumChannels();

    // Pedal board inside its gate stage; with the board bypassed every pedal fades itself out.
    const bool pedalsBypassed = isOn (pedalBypassParam);
    bool anyPedalEnabled = false;
    for (int pedal = 0; pedal < pedalCount; ++pedal)
    {
        // Nothing in this method switches a pedal on again; after a board bypass that is left to
        // the parameters beginPiece hands over.
        auto& model = pedalBoard.getPedal (pedal);
        if (pedalsBypassed)
            model.setEnabled (false);
        anyPedalEnabled = anyPedalEnabled || model.isEnabled();
    }

    pedalGate.setThresholdDecibels (gateParam->load());
    // The pedal gate works only if the noise gate ran, the board is in use and at least one pedal
    // is on. process is called in either case, because the pedals themselves run inside it.
    pedalGate.setActive (noiseGateRan && !pedalsBypassed && anyPedalEnabled);
    pedalGate.process (piece, pedalBoard);

    // The amplifier section runs only with an amplifier window in use. Its road and the one that
    // skips it ("ampbypass") arrive equally late and fade into each other.
    bool mono = processedChannels == 1 && pieceChannels > 1;
    const bool ampWanted = !isOn (ampBypassParam) && ampWindows.getCurrentWindow() != nullptr;
    // begin may still ask for the section while it fades out, when ampWanted is already false. The
    // window is therefore tested again, since there may be none to run.
    const bool ampSectionRan =
        ampRoad.begin (piece, processedChannels, numSamples, !ampWanted) && ampWindows.getCurrentWindow() != nullptr;

    if (ampSectionRan)
    {
        // The ramp moves on only when the section runs; after a bypass it resumes from the gain
        // last applied.
        lastPreGain = applyPieceRamp (piece, processedChannels, numSamples, lastPreGain, preGain);

        // True means the result is on channel 0 alone, even if two channels went in.
        if (ampRunner.processAmpSection (piece, numSamples, processedChannels, stereoMainBuses))
            mono = true;

        updateEqualiserCoefficients();
        postAmpEqualiser.process (piece,
                                  numSamples,
                                  mono ? 1 : pieceChannels,
                                  isOn (irEnableParam),
                                  static_cast<float> (ampWindows.getProfileInUse()));
    }

    // In a fade the skipping road can carry two channels while the amplifier gave one. Copying
    // channel 0 first lets the roads mix on both; otherwise the mix would cover channel 0 only and
    // channel 1 would miss the fade.
    if (ampRoad.isFading() && mono && processedChannels > 1)
    {
        piece.copyFrom (1, 0, piece, 0, 0, numSamples);
        mono = false;
    }
    // The cabinet trims the two roads differently and moves its trim along with the fade.
    cabinets.updateUserEngine (cabinetStage.heardEngine());
    // Gathered after updateUserEngine, so that the list reflects any change that call makes to the
    // user engine.
    const auto engines = cabinetEngines();
    const auto profileInUse = static_cast<float> (ampWindows.getProfileInUse());
    // Only a fade needs the trim targets of both roads, the amplifier's (true) and the skipping
    // one's (false); otherwise one road is heard.
    if (ampRoad.isFading())
        ampRoad.end (piece,
                     mono ? 1 : processedChannels,
                     numSamples,
                     cabinetStage.trimTargetInUse (engines, true, profileInUse),
                     cabinetStage.trimTargetInUse (engines, false, profileInUse));
    else
        ampRoad.end (piece, mono ? 1 : processedChannels, numSamples);

    // A mono signal goes through the cabinet once, and channel 1 is filled from the result further
    // down.
    const int cabinetChannels = mono ? 1 : pieceChannels;
    CabinetStage::SettleLengths settle {};
    for (int choice = 1; choice <= CabinetImpulseResponses::userCabinetChoice; ++choice)
        settle[static_cast<size_t> (choice)] = cabinets.getSettleSamples (choice);
    cabinetStage.process (piece,
                          numSamples,
                          cabinetChannels,
                          irChoiceParam->load(),
                          isOn (irEnableParam),
                          engines,
                          ampRoad.sectionShare(),
                          profileInUse,
                          cabinets.getOutgoingUserEngine(),
                          &settle);

    // As with the pedals, the effects are only switched off here, and effects.process still runs
    // below.
    if (isOn (fxBypassParam))
    {
        effects.echo.setEnabled (false);
        effects.chamber.setEnabled (false);
        effects.contour.setEnabled (false);
    }

    // Has to come before the effects, which take the whole piece and may make the channels differ.
    // Until here channel 1 may hold old samples.
    if (mono && pieceChannels > 1)
        piece.copyFrom (1, 0, piece, 0, 0, numSamples);

    const bool stereo = pieceChannels > 1;
    effects.echo.setStereo (stereo && isOn (fxEchoStereo));
    effects.chamber.setStereo (stereo && isOn (fxChamberStereo));

    effects.process (piece);

    // Uses pieceChannels, not processedChannels, because by now both channels carry signal even
    // for a mono input.
    lastOutputGain = applyPieceRamp (piece, pieceChannels, numSamples, lastOutputGain, outputGain);
}
