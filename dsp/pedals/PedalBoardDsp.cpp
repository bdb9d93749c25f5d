/*
 * Sends a buffer through pedals in series, each working in place on the previous one's output.
 * setChainValue decodes the chain value into the slots that process and isPedalInChain read, so it
 * has to be called before process for a new order to apply to that piece.
 */
#include "dsp/pedals/PedalBoardDsp.h"

#include <algorithm>

namespace morvak::dsp
{
void PedalBoardDsp::prepare (double sampleRate, int blockSize)
{
    scream.prepare (sampleRate, blockSize);
    snarl.prepare (sampleRate, blockSize);
    hyper.prepare (sampleRate, blockSize);
    chaos.prepare (sampleRate, blockSize);
    merciless.prepare (sampleRate, blockSize);
    odx.prepare (sampleRate, blockSize);
    swole.prepare (sampleRate, blockSize);
    reset();
}

void PedalBoardDsp::reset()
{
    for (int pedal = 0; pedal < numPedalModels; ++pedal)
        getPedal (pedal).reset();
}

PedalBase& PedalBoardDsp::getPedal (int pedalIndex) noexcept
{
    jassert (pedalIndex >= 0 && pedalIndex < numPedalModels);

    switch (pedalIndex)
    {
        case 1:
            return snarl;
        case 2:
            return hyper;
        case 3:
            return chaos;
        case 4:
            return merciless;
        case 5:
            return odx;
        case 6:
            return swole;
        // Also serves index 0, and any index out of range in builds where jassert does nothing.
        default:
            return scream;
    }
}

namespace
{
PedalSlots slotsOfChainValue (int chainValue)
{
    // A negative value becomes 0, an empty board; 70000 becomes 65535, whose four digits of 15
    // name no pedal.
    return decodePedalChain (std::clamp (chainValue, 0, maxPedalChainValue), 16);
}
} // namespace

// chainValue is declared before slots, so its default of 1 is already set here and decodes to
// pedal 0 in the first slot.
PedalBoardDsp::PedalBoardDsp() : slots (slotsOfChainValue (chainValue)) {}

void PedalBoardDsp::setChainValue (int newChainValue) noexcept
{
    if (newChainValue == chainValue)
        return;

    chainValue = newChainValue;
    slots = slotsOfChainValue (chainValue);
}

bool PedalBoardDsp::isPedalInChain (int pedalIndex) const noexcept
{
    // Without this test, -1 would equal emptyPedalSlot and be found in any empty slot.
    if (pedalIndex < 0 || pedalIndex >= numPedalModels)
        return false;

    return std::find (slots.begin(), slots.end(), pedalIndex) != slots.end();
}

void PedalBoardDsp::process (juce::AudioBuffer<float>& buffer)
{
    std::array<bool, numPedalModels> ranInSlot {};

    for (const auto pedal : slots)
    {
        if (pedal == emptyPedalSlot)
            continue;

        ranInSlot[(size_t) pedal] = true;
        getPedal (pedal).processBlock (buffer);
    }

    // Pedals outside the chain are never enabled; this only lets one that just left fade out.
    for (int pedal = 0; pedal < numPedalModels; ++pedal)
        if (!ranInSlot[(size_t) pedal])
            getPedal (pedal).processBlock (buffer);
}
} // namespace morvak::dsp
