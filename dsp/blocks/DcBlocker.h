#pragma once

#include "dsp/blocks/DenormalGuard.h"

#include <algorithm>

namespace morvak::dsp
{
// First-order DC blocker y = x - x1 + R y1, both channels.
class DcBlocker
{
public:
    // Pole radius for a corner of about 5 Hz at the given rate.
    static double poleFor (double sampleRate) noexcept
    {
        return std::clamp (1.0 - 31.415926 / sampleRate, 0.9, 0.99999);
    }

    void setPole (double newPole) noexcept { pole = newPole; }

    StereoSample process (StereoSample input) noexcept
    {
        const auto output = input - previousInput + pole * previousOutput;
        previousInput = input;
        previousOutput = output;
        return output;
    }

    void flushTinyState() noexcept { flushTinyToZero (previousOutput); }

    void reset() noexcept
    {
        previousInput = 0.0;
        previousOutput = 0.0;
    }

private:
    StereoSample pole = 0.995;
    StereoSample previousInput;
    StereoSample previousOutput;
};
} // namespace morvak::dsp
