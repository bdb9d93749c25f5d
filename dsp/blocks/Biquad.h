#pragma once

#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/blocks/DenormalGuard.h"

namespace morvak::dsp
{
// One second-order section in transposed direct form II, both channels, in double precision:
// several of the pedals' sections have poles close to the unit circle.
class Biquad
{
public:
    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        b0 = c.b0;
        b1 = c.b1;
        b2 = c.b2;
        a1 = c.a1;
        a2 = c.a2;
    }

    // The sums that do not wait on this sample's output are formed first, so that only a
    // multiply and a subtraction lie between one output and the next state.
    StereoSample process (StereoSample input) noexcept
    {
        const auto output = b0 * input + s1;
        s1 = (b1 * input + s2) - a1 * output;
        s2 = b2 * input - a2 * output;
        return output;
    }

    void flushTinyState() noexcept { flushTinyPairToZero (s1, s2); }

    void reset() noexcept
    {
        s1 = 0.0;
        s2 = 0.0;
    }

private:
    // Held in both lanes, ready for the lane-wise multiplies.
    StereoSample b0 = 1.0, b1, b2, a1, a2;
    StereoSample s1, s2;
};
} // namespace morvak::dsp
