#pragma once

#include "dsp/pedals/blocks/DenormalGuard.h"

#include <algorithm>

namespace morvak::dsp
{
// First-order DC blocker y = x - x1 + R y1, one channel.
class DcBlocker
{
public:
    // Pole radius for a corner of about 5 Hz at the given rate.
    static float poleFor (double sampleRate) noexcept
    {
        return static_cast<float> (std::clamp (1.0 - 31.415926 / sampleRate, 0.9, 0.99999));
    }

    void setPole (float newPole) noexcept { pole = newPole; }

    float process (float input) noexcept
    {
        const auto output = input - previousInput + pole * previousOutput;
        previousInput = input;
        previousOutput = output;
        flushTinyToZero (previousOutput);
        return output;
    }

    void reset() noexcept
    {
        previousInput = 0.0f;
        previousOutput = 0.0f;
    }

private:
    float pole = 0.995f;
    float previousInput = 0.0f;
    float previousOutput = 0.0f;
};
} // namespace morvak::dsp
