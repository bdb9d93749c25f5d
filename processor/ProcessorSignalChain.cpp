#include "processor/GRIMHALDEAudioProcessor.h"

#include "processor/PieceRamp.h"

// The chain of one piece after the input stage: the pedal board inside its gate stage, the
// amplifier section, the cabinet, the three effects and the output stage.

CabinetStage::Engines GRIMHALDEAudioProcessor::cabinetEngines() const noexcept
{
    CabinetStage::Engines engines {};
    for (int choice = 1; choice <= CabinetImpulseResponses::userCabinetChoice; ++choice)
        engines[static_cast<size_t>(choice)] = cabinets.getEngine(choice);
    return engines;
}

void GRIMHALDEAudioProcessor::updateEqualiserCoefficients()
{
    postAmpEqualiser.updateCoefficients(eqLowParam->load(), eqMidParam->load(), eqHighParam->load(), tightParam->load(),
                                        tameParam->load(), presenceParam->load(), depthParam->load());
}

void GRIMHALDEAudioProcessor::processSignalChain(juce::AudioBuffer<float>& piece, int numSamples, int processedChannels,
                                                 float preGain, float outputGain, bool noiseGateRan)
{
    const int pieceChannels = piece.getNumChannels();

    // Pedal board inside its gate stage; with the board bypassed every pedal fades itself out.
    const bool pedalsBypassed = isOn(pedalBypassParam);
    bool anyPedalEnabled = false;
    for (int pedal = 0; pedal < pedalCount; ++pedal)
    {
        auto& model = pedalBoard.getPedal(pedal);
        if (pedalsBypassed)
            model.setEnabled(false);
        anyPedalEnabled = anyPedalEnabled || model.isEnabled();
    }

    pedalGate.setThresholdDecibels(gateParam->load());
    pedalGate.setActive(noiseGateRan && !pedalsBypassed && anyPedalEnabled);
    pedalGate.process(piece, pedalBoard);

    // The amplifier section runs only with an amplifier window in use.
    bool mono = processedChannels == 1 && pieceChannels > 1;
    const bool ampSectionRan = !isOn(ampBypassParam) && ampWindows.getCurrentWindow() != nullptr;

    if (ampSectionRan)
    {
        lastPreGain = applyPieceRamp(piece, processedChannels, numSamples, lastPreGain, preGain);

        if (ampRunner.processAmpSection(piece, numSamples, processedChannels, stereoMainBuses))
            mono = true;

        updateEqualiserCoefficients();
        postAmpEqualiser.process(piece, numSamples, mono ? 1 : pieceChannels, isOn(irEnableParam),
                                 static_cast<float>(ampWindows.getProfileInUse()));
    }

    const int cabinetChannels = mono ? 1 : pieceChannels;
    cabinets.updateUserEngine();
    cabinetStage.process(piece, numSamples, cabinetChannels, irChoiceParam->load(), isOn(irEnableParam),
                         cabinetEngines(), ampSectionRan, static_cast<float>(ampWindows.getProfileInUse()));

    if (isOn(fxBypassParam))
    {
        effects.echo.enabled = false;
        effects.chamber.enabled = false;
        effects.contour.enabled = false;
    }

    if (mono && pieceChannels > 1)
        piece.copyFrom(1, 0, piece, 0, 0, numSamples);

    const bool stereo = pieceChannels > 1;
    auto& echo = effects.echo;
    echo.stereo = stereo && isOn(fxEchoStereo);
    echo.pingPongTarget = (echo.stereo && echo.pingPong) ? 1.0f : 0.0f;
    if (!echo.pingPongInitialised)
    {
        echo.pingPongCurrent = echo.pingPongTarget;
        echo.pingPongInitialised = true;
    }

    auto& chamber = effects.chamber;
    chamber.widthTarget = (stereo && isOn(fxChamberStereo)) ? 1.0f : 0.0f;
    if (!chamber.widthInitialised)
    {
        chamber.width.current = chamber.widthTarget;
        chamber.widthInitialised = true;
    }

    effects.process(piece);

    lastOutputGain = applyPieceRamp(piece, pieceChannels, numSamples, lastOutputGain, outputGain);
    levelMeters.meterOutput(piece, numSamples);
}
