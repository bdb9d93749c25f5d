#pragma once

#include <cmath>

namespace morvak::dsp
{
// Exponential glide v = T + (v - T) c toward a target, computed in Sample (`float` or `double`),
// that lands on its target once the remaining step is below 1e-5, so a settled value compares
// equal to it, or once the precision can no longer move the value: near 1, or near a target of
// thousands of samples, T + (v - T) c rounds back to v in single precision, and the value would
// hang just short of its target for good. (In double, with the pedals' coefficients, it never
// does.)
template <typename Sample>
class Smoother
{
public:
    // Coefficient of a one-pole glide with time constant tauSeconds.
    static double coefficientFor (double tauSeconds, double sampleRate)
    {
        return std::exp (-1.0 / (tauSeconds * sampleRate));
    }

    void setCoefficient (double newCoefficient) noexcept { coefficient = static_cast<Sample> (newCoefficient); }
    void setCurrent (float value) noexcept { current = static_cast<Sample> (value); }
    float getCurrent() const noexcept { return static_cast<float> (current); }

    float step (float target) noexcept
    {
        const auto goal = static_cast<Sample> (target);
        const Sample distance = (current - goal) * coefficient;
        const Sample next = goal + distance;
        current = std::abs (distance) < static_cast<Sample> (1.0e-5) || next == current ? goal : next;
        return static_cast<float> (current);
    }

private:
    Sample coefficient {}, current {};
};
} // namespace morvak::dsp
