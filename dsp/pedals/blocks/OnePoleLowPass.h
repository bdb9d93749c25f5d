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
        const auto decay = std::exp (-2.0 * 3.14159265358979323846 * limited / sampleRate);
        coefficient = static_cast<float> (1.0 - decay);
        feedback = static_cast<float> (decay);
    }

    // y += (x - y) g, written as y = (1 - g) y + g x so that only one multiply and one add sit
    // on the sample-to-sample recurrence.
    float process (float input) noexcept
    {
        state = feedback * state + coefficient * input;
        flushTinyToZero (state);
        return state;
    }

    void reset() noexcept { state = 0.0f; }

private:
    float coefficient = 0.0f;
    float feedback = 1.0f;
    float state = 0.0f;
};
} // namespace morvak::dsp
