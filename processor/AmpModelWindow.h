#pragma once

#include "nam/dsp.h"

#include <array>
#include <cstdint>
#include <memory>

// One amplifier profile of a window: its model instance for channel 0 (the mono sum or the left
// channel) and, in a window built for stereo, a second independent instance for channel 1. Each
// channel that runs a model needs an instance of its own, since the instance carries its history.
struct AmpModelSlot
{
    int profile = 0;
    std::shared_ptr<nam::DSP> left;
    std::shared_ptr<nam::DSP> right;
};

// The models loaded around the selected amplifier profile: the profile itself and its two
// neighbours, so the audio thread can fade to a neighbour while the next window loads. Built on
// the message thread; its slots never change once it is published.
struct AmpModelWindow
{
    static constexpr int firstProfile = 1;
    static constexpr int lastProfile = 9;
    static constexpr int numSlots = 3;

    explicit AmpModelWindow (int centre);
    ~AmpModelWindow();

    AmpModelWindow (const AmpModelWindow&) = delete;
    AmpModelWindow& operator= (const AmpModelWindow&) = delete;

    // The first of the three consecutive profiles a window around this centre holds: 1 for the
    // centres 1 and 2, 7 for 8 and 9, else the profile below the centre.
    static int firstSlotProfile (int centre) noexcept;

    // The first slot holding this profile, or null.
    const AmpModelSlot* findSlot (int profile) const noexcept;

    // True when every slot has a model for channel 1.
    bool everySlotHasRight() const noexcept;

    std::array<AmpModelSlot, numSlots> slots;
    int centreProfile;
    std::uint64_t generation = 0; // set when the window is published

    // Called with each window just before it is destroyed, on the destroying thread, so that tests
    // can check where windows die. Null (the default) turns it off.
    using DestructionObserver = void (*) (const AmpModelWindow&);
    static void setDestructionObserver (DestructionObserver observer) noexcept;
};

// The amplifier profile a parameter value selects: the value limited to 1..9, halves rounded up.
int roundProfileIndex (float value) noexcept;
