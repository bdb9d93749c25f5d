#pragma once

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{

// First-order DC blocker y = x - x' + R y'; outputs below 1e-20 in magnitude become 0.
struct EffectDcBlocker
{
    float coefficient = 0.995f;
    float previousInput = 0.0f;
    float previousOutput = 0.0f;

    // A blocker at about 5 Hz for the given rate.
    static float coefficientFor (double sampleRate)
    {
        return static_cast<float> (std::clamp (1.0 - 31.415926 / sampleRate, 0.9, 0.99999));
    }

    void clearState() noexcept
    {
        previousInput = 0.0f;
        previousOutput = 0.0f;
    }

    float process (float x) noexcept
    {
        float y = coefficient * previousOutput + x - previousInput;
        if (std::abs (y) < 1.0e-20f)
            y = 0.0f;
        previousInput = x;
        previousOutput = y;
        return y;
    }
};

} // namespace morvak::dsp
