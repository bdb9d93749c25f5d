#pragma once

#include "dsp/blocks/DenormalGuard.h"

#include <algorithm>

namespace morvak::dsp
{
// First-order DC blocker y = x - x1 + R y1: one channel in single precision (`float`, the
// effects) or both in double (`StereoSample`, the pedals).
template <typename Sample, TinyStateFlush flush>
class DcBlocker
{
public:
    // Pole radius for a corner of about 5 Hz at the given rate.
    static double poleFor (double sampleRate) noexcept
    {
        return std::clamp (1.0 - 31.415926 / sampleRate, 0.9, 0.99999);
    }

    void setPole (double newPole) noexcept { pole = static_cast<Sample> (newPole); }

    Sample process (Sample input) noexcept
    {
        if constexpr (flush == TinyStateFlush::everySample)
        {
            const Sample output = flushTiny (pole * previousOutput + input - previousInput);
            previousInput = input;
            previousOutput = output;
            return output;
        }
        else
        {
            const auto output = input - previousInput + pole * previousOutput;
            previousInput = input;
            previousOutput = output;
            return output;
        }
    }

    void flushTinyState() noexcept
    {
        static_assert (flush == TinyStateFlush::byOwner, "the blocker clears its state itself");
        flushTinyToZero (previousOutput);
    }

    void reset() noexcept { previousInput = previousOutput = Sample {}; }

private:
    Sample pole = static_cast<Sample> (0.995);
    Sample previousInput {}, previousOutput {};
};

// The pedals' blockers: both channels in double precision, the state cleared once per chunk.
using StereoDcBlocker = DcBlocker<StereoSample, TinyStateFlush::byOwner>;

// The effects' blockers: one channel in single precision, the output cleared on every sample.
using MonoDcBlocker = DcBlocker<float, TinyStateFlush::everySample>;
} // namespace morvak::dsp
