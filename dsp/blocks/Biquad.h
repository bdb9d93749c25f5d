#pragma once

#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/blocks/DenormalGuard.h"

#include <type_traits>

namespace morvak::dsp
{
// One second-order section in transposed direct form II. Sample is `float` for one channel in
// single precision (the effects) or `StereoSample` for both channels in double precision (the
// pedals, several of whose sections have poles close to the unit circle). The coefficients are
// designed in double and held as Sample, i.e. rounded once for a float section.
template <typename Sample, TinyStateFlush flush>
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

    // The coefficients the section runs with.
    BiquadCoefficients getCoefficients() const noexcept
    {
        static_assert (std::is_same_v<Sample, float>, "a stereo section's lanes hold the same coefficients");
        return { static_cast<double> (b0),
                 static_cast<double> (b1),
                 static_cast<double> (b2),
                 static_cast<double> (a1),
                 static_cast<double> (a2) };
    }

    Sample process (Sample input) noexcept
    {
        const Sample output = b0 * input + s1;
        if constexpr (flush == TinyStateFlush::everySample)
        {
            s1 = flushTiny (b1 * input - a1 * output + s2);
            s2 = flushTiny (b2 * input - a2 * output);
        }
        else
        {
            // The sums that do not wait on this sample's output are formed first, so that only a
            // multiply and a subtraction lie between one output and the next state.
            s1 = (b1 * input + s2) - a1 * output;
            s2 = b2 * input - a2 * output;
        }
        return output;
    }

    void flushTinyState() noexcept
    {
        static_assert (flush == TinyStateFlush::byOwner, "the section clears its states itself");
        flushTinyPairToZero (s1, s2);
    }

    void reset() noexcept { s1 = s2 = Sample {}; }

private:
    // In a stereo section held in both lanes, ready for the lane-wise multiplies.
    Sample b0 = static_cast<Sample> (1.0), b1 {}, b2 {}, a1 {}, a2 {};
    Sample s1 {}, s2 {};
};

// The pedals' sections: both channels in double precision, tiny states cleared once per chunk.
using StereoBiquad = Biquad<StereoSample, TinyStateFlush::byOwner>;

// The effects' sections: one channel in single precision, tiny states cleared on every sample.
using MonoBiquad = Biquad<float, TinyStateFlush::everySample>;
} // namespace morvak::dsp
