#pragma once

#include "editor/midi/MidiMenuItem.h"
#include "processor/MidiBindingTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The overview of every learnable target with its assignment, grouped into "Amp / Global", the
// four board blocks and "FX". Picking a target opens its learn menu.
struct MidiOverviewModel
{
    static constexpr int cancelLearnItem = 1;
    // Target items carry this plus their entry index.
    static constexpr int firstEntryItem = 100;

    struct Submenu
    {
        juce::String name;
        std::vector<MidiMenuItem> items;
    };

    juce::String header;
    MidiMenuItem cancelItem;
    std::vector<Submenu> submenus;

    static MidiOverviewModel fromTable (const MidiBindingTable& table);

    // Carries out the answer: "Cancel MIDI Learn" disarms a pending learn. Returns the identifier
    // whose learn menu must open next, empty when none.
    static juce::String applyResult (MidiBindingTable& table, int result);

    juce::PopupMenu toPopupMenu() const;
};

// False for the targets the overview leaves out: the per-pedal parameters (listed through the
// blocks), the old and current pedal-chain encodings and the amplifier's stereo switch.
bool isListedInMidiOverview (const MidiBindingTable& table, int index);
