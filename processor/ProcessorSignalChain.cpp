/*
 * Carries one piece of audio in place from the pedals to the output gain. While the local mono
 * flag is set, the amplifier equaliser and the cabinet work on channel 0 alone, and the result is
 * copied to channel 1 before the effects. The amplifier section sits between the begin and end of
 * its road, which settle whether it runs and fade it against the path around it. The pre and
 * output gains reached by one piece are kept in members as the start of the next, so pieces have
 * to be processed in order.
 */
#include "processor/GRIMHALDEAudioProcessor.h"

#include "processor/PieceRamp.h"

// The chain of one piece after the input stage: the pedal board inside its gate stage, the
// amplifier section, the cabinet, the three effects and the output stage.

CabinetStage::Engines GRIMHALDEAudioProcessor::cabinetEngines() const noexcept
{
    // Slot 0 keeps its empty initial value because the loop starts at 1; the slots filled here are
    // indexed by the choice itself.
    CabinetStage::Engines engines {};
    for (int choice = 1; choice <= CabinetImpulseResponses::userCabinetChoice; ++choice)
        engines[static_cast<size_t> (choice)] = cabinets.getEngine (choice);
    return engines;
}

void GRIMHALDEAudioProcessor::updateEqualiserCoefficients()
{
    postAmpEqualiser.updateCoefficients (eqLowParam->load(),
                                         eqMidParam->load(),
                                         eqHighParam->load(),
                                         tightParam->load(),
                                         tameParam->load(),
                                         presenceParam->load(),
                                         depthParam->load());
}

void GRIMHALDEAudioProcessor::processSignalChain (juce::AudioBuffer<float>& piece,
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
        auto& model = pedalBoard.getPedal (pedal);
        if (pedalsBypassed)
            model.setEnabled (false);
        anyPedalEnabled = anyPedalEnabled || model.isEnabled();
    }

    pedalGate.setThresholdDecibels (gateParam->load());
    // The gate stage is active only if the caller reports that the noise gate ran and at least one
    // pedal is on; the enabled flags above were read after the bypass had been applied.
    pedalGate.setActive (noiseGateRan && !pedalsBypassed && anyPedalEnabled);
    pedalGate.process (piece, pedalBoard);

    // The amplifier section runs only with an amplifier window in use. Its road and the one that
    // skips it ("ampbypass") arrive equally late and fade into each other.
    bool mono = processedChannels == 1 && pieceChannels > 1;
    const bool ampWanted = !isOn (ampBypassParam) && ampWindows.getCurrentWindow() != nullptr;
    // begin is told which road is wanted, but its answer alone does not prove that there is a
    // model to run, so the window is tested again.
    const bool ampSectionRan =
        ampRoad.begin (piece, processedChannels, numSamples, !ampWanted) && ampWindows.getCurrentWindow() != nullptr;

    if (ampSectionRan)
    {
        // The ramp starts at the gain the last ramped piece ended on, which avoids a step between
        // pieces. A piece that skips the section leaves lastPreGain as it was.
        lastPreGain = applyPieceRamp (piece, processedChannels, numSamples, lastPreGain, preGain);

        if (ampRunner.processAmpSection (piece, numSamples, processedChannels, stereoMainBuses))
            mono = true;

        updateEqualiserCoefficients();
        postAmpEqualiser.process (piece,
                                  numSamples,
                                  mono ? 1 : pieceChannels,
                                  isOn (irEnableParam),
                                  static_cast<float> (ampWindows.getProfileInUse()));
    }

    if (ampRoad.isFading() && mono && processedChannels > 1)
    {
        // The section left its result in channel 0 only, while the road around it may hold two
        // different channels; filling channel 1 lets the fade blend both sides.
        piece.copyFrom (1, 0, piece, 0, 0, numSamples);
        mono = false;
    }
    // The cabinet trims the two roads differently and moves its trim along with the fade.
    cabinets.updateUserEngine (cabinetStage.heardEngine());
    // Taken after the user engine update, so that the trims and the cabinet of this piece work
    // from the same table.
    const auto engines = cabinetEngines();
    const auto profileInUse = static_cast<float> (ampWindows.getProfileInUse());
    if (ampRoad.isFading())
        ampRoad.end (piece,
                     mono ? 1 : processedChannels,
                     numSamples,
                     cabinetStage.trimTargetInUse (engines, true, profileInUse),
                     cabinetStage.trimTargetInUse (engines, false, profileInUse));
    else
        ampRoad.end (piece, mono ? 1 : processedChannels, numSamples);

    const int cabinetChannels = mono ? 1 : pieceChannels;
    cabinetStage.process (piece,
                          numSamples,
                          cabinetChannels,
                          irChoiceParam->load(),
                          isOn (irEnableParam),
                          engines,
                          ampRoad.sectionShare(),
                          profileInUse,
                          cabinets.getOutgoingUserEngine());

    if (isOn (fxBypassParam))
    {
        // The bypass only switches the effects off; effects.process is still called below for a
        // bypassed piece.
        effects.echo.setEnabled (false);
        effects.chamber.setEnabled (false);
        effects.contour.setEnabled (false);
    }

    // The effects and the output ramp handle the whole piece, so channel 1 has to be current from
    // here on.
    if (mono && pieceChannels > 1)
        piece.copyFrom (1, 0, piece, 0, 0, numSamples);

    const bool stereo = pieceChannels > 1;
    effects.echo.setStereo (stereo && isOn (fxEchoStereo));
    effects.chamber.setStereo (stereo && isOn (fxChamberStereo));

    effects.process (piece);

    lastOutputGain = applyPieceRamp (piece, pieceChannels, numSamples, lastOutputGain, outputGain);
}
