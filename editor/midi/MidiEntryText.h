#pragma once

#include "processor/MidiBindingTable.h"

#include <juce_core/juce_core.h>

// How the MIDI-learn menus name the entries of the binding table and their assignments. Each
// takes an entry index; an index outside the table gives an empty text (or false).

// The entry's parameter or block identifier.
juce::String entryParameterId (const MidiBindingTable& table, int index);

// True for the per-pedal parameters ("p1Drive" .. "p7Scoop"): they are learned through the block
// entries of the slot that holds the pedal, never directly.
bool isPedalParameterEntry (const MidiBindingTable& table, int index);

// "Block 2 Knob 1 (Hyper Fuzz)" or "Block 2 Knob 1 (not available)" for a block entry, else the
// parameter's name.
juce::String entryDisplayName (const MidiBindingTable& table, int index);

// "Unassigned", or the key as "Ch 1 CC 7 (absolute)", "Ch 10 Note 60 (toggle)" and so on.
juce::String entryAssignmentText (const MidiBindingTable& table, int index);

// True for a block entry (index at or behind the table's first block entry).
bool isBlockEntry (const MidiBindingTable& table, int index);

// "entryDisplayName - entryAssignmentText", the line that names an entry in both menus.
juce::String entryMenuLine (const MidiBindingTable& table, int index);
