#pragma once

#include "dsp/blocks/DenormalGuard.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{
// First-order low-pass y += (x - y) g, both channels.
class OnePoleLowPass
{
public:
    // The cutoff is limited to 0.49 of the rate so the coefficient stays inside 0..1.
    void setCutoff (double cutoffHz, double sampleRate) noexcept
    {
        const auto limited = std::min (0.49 * sampleRate, cutoffHz);
        const auto decay = std::exp (-2.0 * 3.14159265358979323846 * limited / sampleRate);
        coefficient = 1.0 - decay;
        feedback = decay;
    }

    // y += (x - y) g, written as y = (1 - g) y + g x so that only one multiply and one add sit
    // on the sample-to-sample recurrence.
    StereoSample process (StereoSample input) noexcept
    {
        state = feedback * state + coefficient * input;
        return state;
    }

    void flushTinyState() noexcept { flushTinyToZero (state); }
    void reset() noexcept { state = 0.0; }

private:
    StereoSample coefficient = 0.0;
    StereoSample feedback = 1.0;
    StereoSample state;
};
} // namespace morvak::dsp
