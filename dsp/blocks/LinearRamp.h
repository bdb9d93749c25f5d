#pragma once

namespace morvak::dsp
{
// A value that moves to a new target in a fixed number of equal steps.
class LinearRamp
{
public:
    void setLength (int numSteps) noexcept { length = numSteps; }

    // Sets the value at once, with no ramp.
    void jumpTo (float value) noexcept
    {
        current = value;
        target = value;
        remaining = 0;
    }

    void setTarget (float newTarget) noexcept
    {
        if (newTarget == target)
            return;

        target = newTarget;

        if (length > 0)
        {
            remaining = length;
            increment = (target - current) / static_cast<float> (length);
        }
        else
        {
            current = target;
        }
    }

    float next() noexcept
    {
        if (remaining > 0)
        {
            --remaining;
            current = remaining == 0 ? target : current + increment;
        }

        return current;
    }

private:
    float current = 0.0f;
    float target = 0.0f;
    float increment = 0.0f;
    int remaining = 0;
    int length = 0;
};
} // namespace morvak::dsp
