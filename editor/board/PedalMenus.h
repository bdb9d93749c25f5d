#pragma once

#include "editor/board/BoardGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The two menus of the pedal board: the slot menu of an occupied slot (replace or remove its
// pedal) and the add menu of any slot. Item ids: 100 + pedal picks a pedal, 200 removes.
namespace board
{
inline constexpr int pedalItemBaseId = 100;
inline constexpr int removeItemId = 200;

struct PedalMenuEntry
{
    const char* name;
    const char* description;
    juce::uint32 colour;
};

inline constexpr std::array<PedalMenuEntry, numPedals> pedalMenuEntries { {
    { "SCREAM", "green drive", 0xff5ccf55 },
    { "SNARL", "yellow distortion", 0xffe0b23a },
    { "HYPER", "orange fuzz", 0xffe8763a },
    { "CHAOS", "red metal distortion", 0xffe2504a },
    { "MERCILESS DRIVE", "Brenmor Audio, hot overdrive", 0xff63b45e },
    { "MERCILESS OD-X", "Brenmor Audio, modified overdrive", 0xffd9483f },
    { "SWOLE", "swollen pickle fuzz", 0xffa9bb45 },
} };

juce::PopupMenu buildPedalSlotMenu (const std::array<int, numSlots>& boardSlots, int slot);
juce::PopupMenu buildAddPedalMenu (const std::array<int, numSlots>& boardSlots, int slot);
} // namespace board
