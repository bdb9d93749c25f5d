#pragma once

#include <cmath>

namespace morvak::dsp
{
// Exponential glide toward a target that snaps onto it once the remaining step is tiny, so a
// settled value compares equal to its target.
class ParameterSmoother
{
public:
    void setCoefficient (float newCoefficient) noexcept { coefficient = newCoefficient; }
    void setCurrent (float value) noexcept { current = value; }
    float getCurrent() const noexcept { return current; }

    float step (float target) noexcept
    {
        const auto distance = (current - target) * coefficient;
        current = std::abs (distance) < 1.0e-5f ? target : target + distance;
        return current;
    }

private:
    float coefficient = 0.0f;
    float current = 0.0f;
};
} // namespace morvak::dsp
