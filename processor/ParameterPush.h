#pragma once

#include "processor/ParameterDescriptors.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace morvak::dsp
{
class PedalBoardDsp;
struct FxRack;
} // namespace morvak::dsp

// Hands the current parameter values to the pedal board and the effects once per piece, on the
// audio thread. The raw value pointers are looked up once; the expensive updates sit behind the
// blocks' own change tests and the Swole cache here.
class ParameterPush
{
public:
    explicit ParameterPush (juce::AudioProcessorValueTreeState& parameters);

    void push (morvak::dsp::PedalBoardDsp& board, morvak::dsp::FxRack& effects, juce::AudioPlayHead* playHead);

    // The host tempo last reported (120 until a host reports one); read by the tail length.
    double getHostBpm() const noexcept { return hostBpm.load (std::memory_order_relaxed); }

private:
    using Pointer = std::atomic<float>*;
    using PedalPointers = std::array<Pointer, valuesPerPedal>;

    void pushPedals (morvak::dsp::PedalBoardDsp& board);
    void pushSwole (morvak::dsp::PedalBoardDsp& board);
    void pushEcho (morvak::dsp::FxRack& effects, juce::AudioPlayHead* playHead);
    void pushChamber (morvak::dsp::FxRack& effects);
    void pushContour (morvak::dsp::FxRack& effects);

    std::array<PedalPointers, pedalCount> pedalParameters {};
    std::array<Pointer, 5> echoParameters {};
    std::array<Pointer, 5> chamberParameters {};
    Pointer contourOn = nullptr;
    std::array<Pointer, contourBandCount> contourBands {};
    Pointer pedalChain = nullptr;
    Pointer irEnable = nullptr;
    Pointer echoSync = nullptr;
    Pointer echoPingPong = nullptr;
    Pointer chamberShimmer = nullptr;

    std::atomic<double> hostBpm { 120.0 };

    struct SwoleCache
    {
        std::array<float, 6> values {};
        std::uint64_t resetCount = 0;
        bool valid = false;
    };
    SwoleCache swoleCache;
};
