#pragma once

#include <cmath>

namespace morvak::dsp
{
// Exponential glide toward a target that snaps onto it once the remaining step is below 1e-5,
// so a settled value compares equal to its target. The glide runs in double: in float the step
// toward a target near 1 rounds to no change before it falls below the snap distance, and the
// value would hang just short of its target for good.
class ParameterSmoother
{
public:
    void setCoefficient (double newCoefficient) noexcept { coefficient = newCoefficient; }
    void setCurrent (float value) noexcept { current = value; }
    float getCurrent() const noexcept { return static_cast<float> (current); }

    float step (float target) noexcept
    {
        const auto distance = (current - target) * coefficient;
        current = std::abs (distance) < 1.0e-5 ? static_cast<double> (target) : target + distance;
        return static_cast<float> (current);
    }

private:
    double coefficient = 0.0;
    double current = 0.0;
};
} // namespace morvak::dsp
