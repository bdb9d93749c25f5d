#pragma once

#include "dsp/pedals/blocks/DenormalGuard.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{
// First-order low-pass y += (x - y) g, one channel.
class OnePoleLowPass
{
public:
    // The cutoff is limited to 0.49 of the rate so the coefficient stays inside 0..1.
    void setCutoff (double cutoffHz, double sampleRate) noexcept
    {
        const auto limited = std::min (0.49 * sampleRate, cutoffHz);
        coefficient = static_cast<float> (1.0 - std::exp (-2.0 * 3.14159265358979323846 * limited / sampleRate));
    }

    float process (float input) noexcept
    {
        state += (input - state) * coefficient;
        flushTinyToZero (state);
        return state;
    }

    void reset() noexcept { state = 0.0f; }

    float getCoefficient() const noexcept { return coefficient; }

private:
    float coefficient = 0.0f;
    float state = 0.0f;
};
} // namespace morvak::dsp
