/*
 * Each design function widens its arguments to double, limits frequency and Q, has
 * BiquadCoefficients compute the filter and narrows the five results to float; no state is kept
 * between calls.
 */
#include "dsp/effects/BiquadDesign.h"

#include "dsp/blocks/BiquadCoefficients.h"

#include <algorithm>

namespace morvak::dsp
{

namespace
{
// The design runs in double and is rounded once for the float sections.
BiquadCoeffs roundedForSection (const BiquadCoefficients& c)
{
    // Filled by position, so this order must match the field order of BiquadCoeffs.
    return { static_cast<float> (c.b0),
             static_cast<float> (c.b1),
             static_cast<float> (c.b2),
             static_cast<float> (c.a1),
             static_cast<float> (c.a2) };
}

double limitedFrequency (float frequency, double lowest, double sampleRate)
{
    // std::clamp needs lowest <= 0.49 * sampleRate. At 48000 Hz, a request for 30000 Hz becomes
    // 23520.
    return std::clamp (static_cast<double> (frequency), lowest, 0.49 * sampleRate);
}

double limitedQ (float q)
{
    // Zero and negative Q also become 0.05; there is no upper limit.
    return std::max (static_cast<double> (q), 0.05);
}
} // namespace

BiquadCoeffs computeHighPassCoeffs (float sampleRate, float frequency, float q)
{
    const double fs = sampleRate;
    return roundedForSection (BiquadCoefficients::highPass (limitedFrequency (frequency, 5.0, fs), limitedQ (q), fs));
}

BiquadCoeffs computeLowPassCoeffs (float sampleRate, float frequency, float q)
{
    const double fs = sampleRate;
    return roundedForSection (BiquadCoefficients::lowPass (limitedFrequency (frequency, 10.0, fs), limitedQ (q), fs));
}

BiquadCoeffs computePeakingCoeffs (float sampleRate, float frequency, float q, float gainDb)
{
    const double fs = sampleRate;
    // Unlike frequency and Q, the gain is passed on unlimited.
    return roundedForSection (BiquadCoefficients::peaking (
        limitedFrequency (frequency, 10.0, fs), limitedQ (q), static_cast<double> (gainDb), fs));
}

} // namespace morvak::dsp
