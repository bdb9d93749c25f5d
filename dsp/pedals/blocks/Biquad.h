#pragma once

#include "dsp/pedals/blocks/BiquadCoefficients.h"
#include "dsp/pedals/blocks/DenormalGuard.h"

namespace morvak::dsp
{
// One second-order section in transposed direct form II, one channel. The pedals run it in
// float; the tone stack whose poles sit close to the unit circle runs it in double.
template <typename Sample>
class Biquad
{
public:
    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        b0 = static_cast<Sample> (c.b0);
        b1 = static_cast<Sample> (c.b1);
        b2 = static_cast<Sample> (c.b2);
        a1 = static_cast<Sample> (c.a1);
        a2 = static_cast<Sample> (c.a2);
    }

    Sample process (Sample input) noexcept
    {
        const auto output = b0 * input + s1;
        s1 = b1 * input - a1 * output + s2;
        s2 = b2 * input - a2 * output;
        flushTinyPairToZero (s1, s2);
        return output;
    }

    void reset() noexcept
    {
        s1 = Sample (0);
        s2 = Sample (0);
    }

private:
    Sample b0 = Sample (1), b1 = Sample (0), b2 = Sample (0), a1 = Sample (0), a2 = Sample (0);
    Sample s1 = Sample (0), s2 = Sample (0);
};
} // namespace morvak::dsp
