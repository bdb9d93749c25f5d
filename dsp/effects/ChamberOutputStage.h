#pragma once

#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/blocks/LaneBiquad.h"

#include <array>

namespace morvak::dsp
{

// The chamber's output side for both channels: the lines' left and right taps, mixed across a
// little, through the tone low-pass (a second-order section), a one-pole low-pass and a DC
// blocker, all in single precision with each new state cleared when tiny. The two channels run
// as two lanes of one SSE register, each lane with the sums of one channel's own filters.
class ChamberOutputStage
{
public:
    void prepare (double sampleRate) noexcept;
    void setTone (const BiquadCoefficients& coefficients) noexcept;
    void reset() noexcept;

    // Turns count samples of the taps into the wet channels, scaled by gain, in place.
    void run (float* left, float* right, int count, float gain) noexcept;

private:
    // Per filter value the two channels' lanes (and two lanes unused).
    using Lanes = std::array<float, 4>;

    LaneBiquad toneLowPass;
    alignas (16) Lanes onePoleCoefficient {}, onePoleState {};
    alignas (16) Lanes blockerPole {}, blockerInput {}, blockerOutput {};
};

} // namespace morvak::dsp
