#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <vector>

// The built-in presets and the default state. All of them are written in the older single-pedal
// layout ("pedalProfile", "pedalMix", "tone"), so applying one always runs the state migrations,
// which set up the pedal board from those three values.

// One parameter of a preset: its identifier and its plain value in the parameter's own unit.
struct PresetValuePair
{
    const char* identifier;
    float value;
};

struct FactoryPreset
{
    FactoryPreset (juce::String presetName, juce::ValueTree&& presetState);

    juce::String name;
    // Shared, not copied, by every copy of the preset (value-tree reference semantics).
    juce::ValueTree state;
};

// Group name to the group's presets in table order.
using FactoryPresetTable = std::map<juce::String, std::vector<FactoryPreset>>;

// A "PARAMS" tree with one "PARAM" child ("id", then "value") per pair, in list order; values
// are kept as given, the parameters snap them to their steps when the tree is installed.
juce::ValueTree makePresetState (const std::vector<PresetValuePair>& pairs);

// A fresh tree of the default state each call.
juce::ValueTree makeDefaultPresetState();

// Empties the table, then adds the five groups and their thirty presets.
void buildFactoryPresets (FactoryPresetTable& table);
