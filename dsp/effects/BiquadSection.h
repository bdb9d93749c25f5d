#pragma once

#include <cmath>

namespace morvak::dsp
{

// Normalised second-order coefficients (a0 divided out).
struct BiquadCoeffs
{
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
};

// One biquad in transposed direct form II. New states that fall below 1e-20 in magnitude are
// set to 0, so a decaying tail never reaches the subnormal range.
struct BiquadSection
{
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float s1 = 0.0f;
    float s2 = 0.0f;

    void setCoefficients (const BiquadCoeffs& c) noexcept
    {
        b0 = c.b0;
        b1 = c.b1;
        b2 = c.b2;
        a1 = c.a1;
        a2 = c.a2;
    }

    void clearState() noexcept
    {
        s1 = 0.0f;
        s2 = 0.0f;
    }

    float process (float x) noexcept
    {
        const float y = b0 * x + s1;
        s1 = flushTiny (b1 * x - a1 * y + s2);
        s2 = flushTiny (b2 * x - a2 * y);
        return y;
    }

    static float flushTiny (float v) noexcept { return std::abs (v) < 1.0e-20f ? 0.0f : v; }
};

} // namespace morvak::dsp
