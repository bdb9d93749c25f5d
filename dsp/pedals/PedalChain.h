#pragma once

#include <array>

namespace morvak::dsp
{
// The pedal-chain value: four digits, the lowest for the first slot the signal meets. Digit 1..7
// names a pedal in the pedal order (Scream, Snarl, Hyper, Chaos, Merciless, OD-X, Swole), 0 an
// empty slot; a larger digit, or a pedal already named by a lower slot, counts as empty. The
// current form is base 16; base 7 and base 5 are older forms that could name only the first six
// or four pedals.
inline constexpr int numPedalSlots = 4;
inline constexpr int numPedalModels = 7;
inline constexpr int emptyPedalSlot = -1;
inline constexpr int maxPedalChainValue = 65535;

// The pedal index held by each slot, or emptyPedalSlot.
using PedalSlots = std::array<int, numPedalSlots>;

// The 24 orders of four slots, the permutations of 0..3 in lexicographic order; the oldest board
// layout stored an index into this table.
inline constexpr std::array<std::array<int, numPedalSlots>, 24> pedalSlotOrders { {
    { 0, 1, 2, 3 }, { 0, 1, 3, 2 }, { 0, 2, 1, 3 }, { 0, 2, 3, 1 }, { 0, 3, 1, 2 }, { 0, 3, 2, 1 },
    { 1, 0, 2, 3 }, { 1, 0, 3, 2 }, { 1, 2, 0, 3 }, { 1, 2, 3, 0 }, { 1, 3, 0, 2 }, { 1, 3, 2, 0 },
    { 2, 0, 1, 3 }, { 2, 0, 3, 1 }, { 2, 1, 0, 3 }, { 2, 1, 3, 0 }, { 2, 3, 0, 1 }, { 2, 3, 1, 0 },
    { 3, 0, 1, 2 }, { 3, 0, 2, 1 }, { 3, 1, 0, 2 }, { 3, 1, 2, 0 }, { 3, 2, 0, 1 }, { 3, 2, 1, 0 },
} };

// Splits a chain value into its four slots. Digits above the fourth are ignored; the caller
// clamps values that may lie outside 0..base^4 - 1. A base below 2 gives an empty board.
PedalSlots decodePedalChain (int value, int base);

// The chain value of the given slots in the given base; a slot that is empty or holds a pedal
// the base cannot name adds nothing.
int encodePedalChain (const PedalSlots& slots, int base);

// The base-16 chain value of the oldest layout: the first four pedals, each with an on switch,
// in the slot order of row orderIndex (clamped to 0..23). No pedal on gives Scream alone.
int encodePedalChainFromOrder (const std::array<bool, numPedalSlots>& pedalOn, int orderIndex);
} // namespace morvak::dsp
