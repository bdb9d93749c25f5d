#pragma once

#include "processor/MidiBindingTable.h"
#include "processor/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>

// A processor made by the plug-in's factory, whose binding table the MIDI-learn menus read and
// arm, with helpers to place pedals on the board and to bind entries as a restored state does.
class MidiTableFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = makeProcessorFromFactory();
        ASSERT_NE (processor, nullptr);
    }

    MidiBindingTable& table() { return processor->midiBindings; }

    int entry (const juce::String& identifier) { return table().indexOfParameterId (identifier); }

    int blockEntry (int slot, int position) { return table().getFirstBlockEntry() + 8 * slot + position; }

    // Pedal numbers 1..7 (0 for an empty slot), first slot first.
    void setBoard (std::initializer_list<int> pedals)
    {
        int chain = 0;
        int shift = 0;

        for (const int pedal : pedals)
        {
            chain |= pedal << shift;
            shift += 4;
        }

        setPlainValue (*processor, "pedalChain", static_cast<float> (chain));
    }

    // Adds a binding to those the table holds.
    void bind (const juce::String& identifier, int key)
    {
        auto mappings = table().saveToState();
        mappings.appendChild (juce::ValueTree { "Binding", { { "parameter", identifier }, { "key", key } } }, nullptr);
        table().loadFromState (mappings);
    }

    std::unique_ptr<GRIMHALDEAudioProcessor> processor;
};
