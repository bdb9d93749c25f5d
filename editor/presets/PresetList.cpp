#include "editor/presets/PresetList.h"

#include <algorithm>

std::vector<juce::String> orderedPresetGroups (const FactoryPresetTable& factoryPresets)
{
    // The partner's and the maker's presets lead the menu; the rest follow in this order.
    static const juce::StringArray preferredOrder {
        "Kettlebar Audio", "Corvel Sound", "Odrin - Quellmark", "Tamsin Vehr", "Ashen Loom"
    };

    std::vector<juce::String> groups;

    for (const auto& group : preferredOrder)
        if (factoryPresets.count (group) != 0)
            groups.push_back (group);

    for (const auto& [group, presets] : factoryPresets)
        if (!preferredOrder.contains (group))
            groups.push_back (group);

    return groups;
}

std::vector<PresetListEntry> buildPresetList (const FactoryPresetTable& factoryPresets,
                                              const juce::Array<juce::File>& userFiles)
{
    std::vector<PresetListEntry> entries;

    for (const auto& group : orderedPresetGroups (factoryPresets))
        for (const auto& preset : factoryPresets.at (group))
            entries.push_back ({ preset.name, true, {}, preset.state, group });

    for (const auto& file : userFiles)
        entries.push_back ({ file.getFileNameWithoutExtension(), false, file, {}, {} });

    return entries;
}

const FactoryPreset* findFactoryPresetForMenuId (const FactoryPresetTable& factoryPresets, int itemId)
{
    int counter = presetmenu::firstFactoryItemId;

    for (const auto& group : orderedPresetGroups (factoryPresets))
        for (const auto& preset : factoryPresets.at (group))
            if (counter++ == itemId)
                return &preset;

    return nullptr;
}

int stepPresetPosition (const std::vector<PresetListEntry>& entries,
                        int currentIndex,
                        const juce::String& currentName,
                        PresetStep step)
{
    const int count = static_cast<int> (entries.size());

    if (count == 0)
        return -1;

    const auto after = [count, step] (int position)
    { return step == PresetStep::next ? (position + 1) % count : (position % count + count - 1) % count; };

    if (currentIndex >= 0)
        return after (currentIndex);

    const auto named =
        std::find_if (entries.begin(),
                      entries.end(),
                      [&currentName] (const PresetListEntry& entry) { return entry.name == currentName; });

    if (named != entries.end())
        return after (static_cast<int> (named - entries.begin()));

    return step == PresetStep::next ? 0 : count - 1;
}
