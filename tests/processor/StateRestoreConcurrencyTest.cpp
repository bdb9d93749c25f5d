#include "processor/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
juce::MemoryBlock savedState (GRIMHALDEAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

// A host restores and saves states on the message thread while the audio thread keeps rendering
// blocks and feeding controller messages to the MIDI-learn table, as the block frame does.
TEST (StateRestoreConcurrency, RestoreAndSaveWhileAudioAndMidiRun)
{
    auto processor = makeProcessorFromFactory();
    ASSERT_NE (processor, nullptr);
    processor->prepareToPlay (48000.0, 256);
    auto& bindings = processor->midiBindings;

    // Two states that differ in their values, their board and their bindings.
    setPlainValue (*processor, "pedalChain", 0x21);
    setPlainValue (*processor, "gate", -30.0f);
    bindings.armLearn (bindings.indexOfParameterId ("tight"), false);
    bindings.handleMidiMessage (juce::MidiMessage::controllerEvent (1, 7, 1));
    bindings.armLearn (bindings.indexOfParameterId ("midiBlock2On"), true);
    bindings.handleMidiMessage (juce::MidiMessage::controllerEvent (1, 8, 1));
    const auto first = savedState (*processor);

    setPlainValue (*processor, "pedalChain", 0x3);
    setPlainValue (*processor, "gate", -70.0f);
    bindings.clearBinding (bindings.indexOfParameterId ("tight"));
    bindings.armLearn (bindings.indexOfParameterId ("tame"), false);
    bindings.handleMidiMessage (juce::MidiMessage::controllerEvent (1, 7, 1));
    const auto second = savedState (*processor);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> sawNonFinite { false };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            auto* gate = processor->getParameterTree().getRawParameterValue ("gate");
            int counter = 0;

            while (running.load())
            {
                buffer.clear();
                midi.clear();
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, counter % 128), 10);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 8, (counter % 2) * 127), 20);
                ++counter;

                for (const auto metadata : midi)
                {
                    const auto message = metadata.getMessage();
                    if (bindings.shouldHandleMessage (message))
                        bindings.handleMidiMessage (message);
                }

                processor->processBlock (buffer, midi);
                if (!std::isfinite (gate->load()))
                    sawNonFinite = true;
                blocks.fetch_add (1);
            }
        });

    while (blocks.load() < 5)
        std::this_thread::yield();

    const int blocksBefore = blocks.load();
    for (int round = 0; round < 150; ++round)
    {
        const auto& blob = round % 2 == 0 ? first : second;
        processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        EXPECT_GT (saved.getSize(), 8u);
    }

    EXPECT_GT (blocks.load(), blocksBefore) << "audio ran while states were restored";

    running = false;
    audio.join();

    EXPECT_FALSE (sawNonFinite.load());
    processor->setStateInformation (first.getData(), static_cast<int> (first.getSize()));
    EXPECT_EQ (plainValue (*processor, "gate"), -30.0f);
    EXPECT_NE (bindings.getBindingKey (bindings.indexOfParameterId ("tight")), 0);
    processor->releaseResources();
}
} // namespace
