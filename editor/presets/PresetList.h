#pragma once

#include "editor/presets/FactoryPresets.h"

#include <juce_core/juce_core.h>

#include <vector>

// The flat preset list that previous/next walk and the menu's item identifiers: the factory
// presets group by group in a fixed group order, then the user preset files in listing order.

struct PresetListEntry
{
    juce::String name;
    bool isFactory = false;
    juce::File file;
    juce::ValueTree state;
    juce::String group;
};

namespace presetmenu
{
constexpr int defaultItemId = 1;
constexpr int userEmptyItemId = 3;
constexpr int firstFactoryItemId = 1000;
constexpr int firstUserItemId = 2000;
} // namespace presetmenu

// The groups of the table in the order every walk over the factory presets uses.
std::vector<juce::String> orderedPresetGroups (const FactoryPresetTable& factoryPresets);

std::vector<PresetListEntry> buildPresetList (const FactoryPresetTable& factoryPresets,
                                              const juce::Array<juce::File>& userFiles);

// The factory preset of a menu item identifier (1000 + its flat position), or null.
const FactoryPreset* findFactoryPresetForMenuId (const FactoryPresetTable& factoryPresets, int itemId);

enum class PresetStep
{
    next,
    previous
};

// Where a previous/next step lands in a list of `count` entries (-1 when it is empty): from the
// remembered index when there is one, else from the first entry named like the current preset,
// else to the first (next) or last (previous) entry.
int stepPresetPosition (const std::vector<PresetListEntry>& entries,
                        int currentIndex,
                        const juce::String& currentName,
                        PresetStep step);
