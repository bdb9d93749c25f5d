#pragma once

#include <cmath>

namespace morvak::dsp
{

// Coefficient of a one-pole smoother with time constant tauSeconds.
inline float smoothingCoefficient (double tauSeconds, double sampleRate)
{
    return static_cast<float> (std::exp (-1.0 / (tauSeconds * sampleRate)));
}

// One step of v = T + (v - T) c; lands on the target once the remaining step is below 1e-5, or
// once single precision can no longer move the value (near 1, or near a target of thousands of
// samples, T + (v - T) c rounds back to v and the value would stall short of its target).
inline float advanceSmoothed (float current, float target, float coefficient) noexcept
{
    const float step = (current - target) * coefficient;
    const float next = target + step;
    return std::abs (step) < 1.0e-5f || next == current ? target : next;
}

// A smoothed value with its coefficient.
struct Smoother
{
    float coefficient = 0.0f;
    float current = 0.0f;

    float advance (float target) noexcept
    {
        current = advanceSmoothed (current, target, coefficient);
        return current;
    }
};

} // namespace morvak::dsp
