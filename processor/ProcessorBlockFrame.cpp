/*
 * Carries each host block through to the output, in place. processBlock renders up to a wanted
 * MIDI message, applies it and goes on, so the message takes effect from its own sample position.
 * processChunk does the work for one piece, and processBlockBypassed only delays the input, using
 * the delay that processBlock keeps fed. Gains reached and gate settings live in members between
 * pieces, so pieces have to run one after another in time order.
 */
#include "processor/GRIMHALDEAudioProcessor.h"

#include "processor/PieceRamp.h"

// The frame around the signal chain: a block is cut into pieces at the MIDI messages the learn
// table wants, and every piece runs the input stage (input gain, transposition, input meters,
// noise gate) before the chain, or the tuner instead of everything.

void GRIMHALDEAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const int numSamples = buffer.getNumSamples();
    int rendered = 0;

    // The host's bypass, should it start, carries on from this input.
    hostBypassDelay.push (
        buffer.getArrayOfReadPointers(), juce::jmin (buffer.getNumChannels(), SampleDelay::maxChannels), numSamples);

    for (const auto metadata : midiMessages)
    {
        // Longer messages, such as system exclusive ones, are skipped before getMessage makes a
        // copy, which can allocate memory for them.
        if (metadata.numBytes > 3)
            continue;

        const auto message = metadata.getMessage();
        if (!midiBindings.shouldHandleMessage (message))
            continue;

        // The position can neither go back before audio already rendered nor pass the end of the
        // block. A message stamped 700 in a block of 512 is applied after the last sample.
        const int position = juce::jlimit (rendered, numSamples, metadata.samplePosition);
        // Audio ahead of the message is rendered first, so it still sounds with the old values.
        renderPieces (buffer, rendered, position);
        midiBindings.handleMidiMessage (message);
    }

    renderPieces (buffer, rendered, numSamples);
    // The same buffer carries MIDI back to the host, so clearing it keeps incoming messages from
    // being passed on.
    midiMessages.clear();
}

// Advances the caller's position to end, which lets processBlock continue from there. If end is
// not ahead of it, nothing is rendered.
void GRIMHALDEAudioProcessor::renderPieces (juce::AudioBuffer<float>& buffer, int& rendered, int end)
{
    const int channels = juce::jmin (buffer.getNumChannels(), 2);

    while (rendered < end)
    {
        // Pieces never exceed the prepared size: 1200 samples with 512 prepared run as 512, 512
        // and 176. The lower bound of 1 keeps the loop advancing while the prepared size is 0.
        const int length = juce::jmin (end - rendered, juce::jmax (1, preparedBlockSize));
        // Refers to the host's own samples, so work on the piece writes straight into the block.
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), channels, rendered, length);
        processChunk (piece);
        rendered += length;
    }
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

    // A mono input is heard on both sides. This has to follow the clearing above, which would
    // otherwise wipe the copy.
    if (getTotalNumInputChannels() == 1 && buffer.getNumChannels() > 1 && numSamples > 0)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
}

void GRIMHALDEAudioProcessor::updateGateThreshold (float thresholdDb)
{
    // The trigger is set up again only when the rate changes or the threshold moves by at least
    // 0.0001 dB, not for each piece.
    if (currentSampleRate == lastGateSampleRate && std::abs (lastGateThresholdDb - thresholdDb) < 1e-4f)
        return;

    noiseGateTrigger.SetParams (::dsp::noise_gate::TriggerParams (0.01, thresholdDb, 0.1, 0.005, 0.01, 0.05));
    noiseGateTrigger.SetSampleRate (currentSampleRate);
    lastGateThresholdDb = thresholdDb;
    lastGateSampleRate = currentSampleRate;
}

void GRIMHALDEAudioProcessor::runNoiseGate (juce::AudioBuffer<float>& piece, int numSamples, int processedChannels)
{
    updateGateThreshold (gateParam->load());

    for (int channel = 0; channel < processedChannels; ++channel)
        gateChannelPointers[static_cast<size_t> (channel)] = piece.getWritePointer (channel);

    const auto channels = static_cast<std::size_t> (processedChannels);
    const auto frames = static_cast<std::size_t> (numSamples);
    // Trigger and gain stage get the same input pointers, and the trigger goes first so that it
    // has judged the piece before the gain is applied.
    noiseGateTrigger.Process (gateChannelPointers.data(), channels, frames);
    float** gated = noiseGateGain.Process (gateChannelPointers.data(), channels, frames);

    // The gain stage returns its own channel pointers; the copy brings its result back into the
    // piece and is left out where both already point to the same samples.
    for (int channel = 0; channel < processedChannels; ++channel)
        if (gated[channel] != gateChannelPointers[static_cast<size_t> (channel)])
            juce::FloatVectorOperations::copy (piece.getWritePointer (channel), gated[channel], numSamples);
}

void GRIMHALDEAudioProcessor::processChunk (juce::AudioBuffer<float>& piece)
{
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = piece.getNumSamples();
    const int pieceChannels = piece.getNumChannels();
    const int totalInputs = getTotalNumInputChannels();
    // A mono input with a stereo piece gives 1, so the second channel is cleared below. Without
    // any inputs the piece's own channel count is used.
    const int processedChannels = juce::jmin (totalInputs > 0 ? totalInputs : pieceChannels, pieceChannels);

    for (int channel = processedChannels; channel < juce::jmin (getTotalNumOutputChannels(), pieceChannels); ++channel)
        piece.clear (channel, 0, numSamples);

    // With nothing to process, or without room for two gate pointers, the piece leaves as silence
    // and the meters drop with it.
    if (processedChannels <= 0 || gateChannelPointers.size() < 2)
    {
        piece.clear();
        levelMeters.silenceAll();
        return;
    }

    // Read once, so that a switch arriving during the piece cannot change its path halfway.
    const bool tunerRuns = tunerActive.load (std::memory_order_relaxed);
    ampWindows.updateAmpModelWindow (isOn (ampBypassParam) || isOn (bypassParam) || tunerRuns, stereoMainBuses);

    const float inputGain = dbToGainCached (inputGainCache, inputParam->load());
    const float preGain = dbToGainCached (preGainCache, preParam->load());
    // The offset is added in decibels, which multiplies the gain: 6 dB and an offset of -6 dB give
    // a factor of 1.
    const float outputGain = dbToGainCached (outputGainCache, outputParam->load() + outputOffsetDb);
    const bool gateRuns = gateBypassParam->load() < 0.5f;

    // Comes before the tuner's early return, so pedals and effects keep receiving settings while
    // the tuner runs.
    parameterPush.push (pedalBoard, effects, getPlayHead());

    if (tunerRuns)
    {
        // The tuner branch meters the input without the input gain. lastInputGain stays untouched
        // here, so the first piece afterwards ramps from the gain in use before the tuner.
        levelMeters.meterInput (piece, numSamples, currentSampleRate);
        tunerAnalyser.analysePiece (piece, numSamples, processedChannels);
        levelMeters.decayOutput();
        piece.clear();
        return;
    }

    tunerAnalyser.stop();

    lastInputGain = applyPieceRamp (piece, processedChannels, numSamples, lastInputGain, inputGain);

    if (pitchShifter != nullptr)
    {
        pitchShifter->setSemitones (static_cast<int> (std::lround (transposeParam->load())));
        pitchShifter->setEnabled (isOn (transposeOnParam));
        pitchShifter->process (
            piece.getArrayOfWritePointers(), juce::jmin (pieceChannels, processedChannels), numSamples);
    }

    // Metered after gain and transposition but ahead of the gate, so the input meter still shows a
    // signal that the gate holds back.
    levelMeters.meterInput (piece, numSamples, currentSampleRate);

    if (gateRuns)
        runNoiseGate (piece, numSamples, processedChannels);

    // "bypass" passes the gated input on, as late as the chain's output and with a fade; one
    // processed channel goes to both outputs.
    if (chainRoad.begin (piece, processedChannels, numSamples, isOn (bypassParam)))
        processSignalChain (piece, numSamples, processedChannels, preGain, outputGain, gateRuns);
    // Runs whether or not begin called for the chain, and gets all channels of the piece, since a
    // single processed one has to reach both outputs.
    chainRoad.end (piece, pieceChannels, numSamples);
    levelMeters.meterOutput (piece, numSamples);
}
