#pragma once

#include "dsp/effects/BiquadSection.h"

namespace morvak::dsp
{

// The effects' second-order designs: the shared cookbook designs with Q raised to at least 0.05
// and the frequency limited to [5, 0.49 fs] for the high-pass and to [10, 0.49 fs] for the
// low-pass and the peaking filter, rounded to float for BiquadSection.
BiquadCoeffs computeHighPassCoeffs (float sampleRate, float frequency, float q);
BiquadCoeffs computeLowPassCoeffs (float sampleRate, float frequency, float q);
BiquadCoeffs computePeakingCoeffs (float sampleRate, float frequency, float q, float gainDb);

} // namespace morvak::dsp
