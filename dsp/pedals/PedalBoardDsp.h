#pragma once

#include "dsp/pedals/PedalChain.h"
#include "dsp/pedals/PedalChaos.h"
#include "dsp/pedals/PedalHyper.h"
#include "dsp/pedals/PedalMerciless.h"
#include "dsp/pedals/PedalOdx.h"
#include "dsp/pedals/PedalScream.h"
#include "dsp/pedals/PedalSnarl.h"
#include "dsp/pedals/PedalSwole.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace morvak::dsp
{
// The seven pedal models and the four board slots. The pedals placed in the slots run in series,
// in place, in slot order; every other pedal then still gets its block so that one just removed
// or switched off can fade out (a pedal whose fade has ended costs nothing). Which pedals are
// enabled is the caller's choice, made before each piece.
class PedalBoardDsp
{
public:
    // The pedals in the pedal order; getPedal (index) gives the same objects.
    PedalScream scream;
    PedalSnarl snarl;
    PedalHyper hyper;
    PedalChaos chaos;
    PedalMerciless merciless;
    PedalOdx odx;
    PedalSwole swole;

    // Prepares the seven pedals, in the pedal order, for the host rate and largest block size,
    // then resets the board.
    void prepare (double sampleRate, int blockSize);

    // Resets the seven pedals in the pedal order.
    void reset();

    PedalBoardDsp();

    // The base-16 pedal-chain value; values outside 0..65535 are clamped. It is decoded only
    // when it changes, since it comes with every piece.
    void setChainValue (int newChainValue) noexcept;
    int getChainValue() const noexcept { return chainValue; }

    // Whether the pedal (0..6) sits in one of the four slots of the chain value.
    bool isPedalInChain (int pedalIndex) const noexcept;

    PedalBase& getPedal (int pedalIndex) noexcept;

    // Runs the board in place on one piece (at most the prepared block size).
    void process (juce::AudioBuffer<float>& buffer);

private:
    int chainValue = 1;
    PedalSlots slots;
};
} // namespace morvak::dsp
