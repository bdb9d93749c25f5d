/*
 * Converts between a chain value and slots by positional arithmetic: the lowest digit is slot 0,
 * and each digit is a pedal index plus one, which leaves 0 free for an empty slot.
 */
#include "dsp/pedals/PedalChain.h"

#include <algorithm>

namespace morvak::dsp
{
PedalSlots decodePedalChain (int value, int base)
{
    PedalSlots slots;
    slots.fill (emptyPedalSlot);

    if (base < 2)
        return slots;

    std::array<bool, numPedalModels> used {};

    for (auto& slot : slots)
    {
        const auto digit = value % base;
        value /= base;

        // In base 16, 17 has the digits 1 and 1: slot 0 gets pedal 0 and slot 1 stays empty.
        if (digit >= 1 && digit <= numPedalModels && !used[(size_t) (digit - 1)])
        {
            slot = digit - 1;
            used[(size_t) (digit - 1)] = true;
        }
    }

    return slots;
}

int encodePedalChain (const PedalSlots& slots, int base)
{
    const auto namedPedals = std::min (numPedalModels, base - 1);
    int value = 0;
    int weight = 1;

    for (const auto pedal : slots)
    {
        if (pedal >= 0 && pedal < namedPedals)
            value += (pedal + 1) * weight;

        weight *= base;
    }

    return value;
}

int encodePedalChainFromOrder (const std::array<bool, numPedalSlots>& pedalOn, int orderIndex)
{
    const auto& order = pedalSlotOrders[(size_t) std::clamp (orderIndex, 0, (int) pedalSlotOrders.size() - 1)];
    int value = 0;
    int weight = 1;

    for (const auto pedal : order)
    {
        if (pedalOn[(size_t) pedal])
        {
            value += (pedal + 1) * weight;
            // Only a pedal that is on uses up a digit: row 0 with pedals 0 and 2 on gives 1 + 3 x
            // 16 = 49.
            weight *= 16;
        }
    }

    return value == 0 ? 1 : value;
}
} // namespace morvak::dsp
