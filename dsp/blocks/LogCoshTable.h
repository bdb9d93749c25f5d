#pragma once

#include "dsp/blocks/StereoSample.h"

#include <array>
#include <cstddef>

namespace morvak::dsp
{
// log cosh x = x - ln 2 + g(x) with g(x) = log1p(exp(-2x)), which falls from ln 2 to 3e-17 by
// x = 19 and stands at that last value beyond. g is kept as one cubic per 1/32 of x, matching
// g and its slope g'(x) = tanh x - 1 at both ends (cubic Hermite), so a value costs a few
// multiply-adds instead of an exponential and a logarithm. The interpolation error is a smooth
// function of x (within 5e-9), so the difference quotient of two values is as accurate as the
// slope (within 6e-7); the slope of the cubics gives tanh for the same curve.
class LogCoshTable
{
public:
    static constexpr double range = 19.0;
    static constexpr int stepsPerUnit = 32;
    static constexpr int numIntervals = (int) range * stepsPerUnit;

    LogCoshTable();

    // log cosh x for x >= 0, lane by lane.
    StereoSample logCosh (StereoSample x) const noexcept
    {
        const auto [c0, c1, c2, c3, t] = locate (x);
        return x - 0.693147180559945309417 + (c0 + t * (c1 + t * (c2 + t * c3)));
    }

    // tanh x for x >= 0, the slope of logCosh, lane by lane.
    StereoSample tanh (StereoSample x) const noexcept
    {
        const auto [c0, c1, c2, c3, t] = locate (x);
        static_cast<void> (c0);
        return 1.0 + (c1 + t * (2.0 * c2 + t * 3.0 * c3)) * static_cast<double> (stepsPerUnit);
    }

    // The cubics as rows of four coefficients c0..c3 (g = c0 + t (c1 + t (c2 + t c3)) for t the
    // position within the interval), one row per interval, each row 32-byte aligned, for code
    // that evaluates many values at once.
    const double* cubicRows() const noexcept { return &cubics[0].c0; }

private:
    struct alignas (32) Cubic
    {
        double c0, c1, c2, c3;
    };

    struct Located
    {
        StereoSample c0, c1, c2, c3, t;
    };

    // Each lane reads its own cubic. min passes NaN on as the range, so no input can index
    // outside the table.
    Located locate (StereoSample x) const noexcept
    {
        const auto [leftWhole, rightWhole, t] = (min (x, range) * static_cast<double> (stepsPerUnit)).splitAtWhole();
        const auto& l = cubics[(std::size_t) leftWhole];
        const auto& r = cubics[(std::size_t) rightWhole];
        return { { l.c0, r.c0 }, { l.c1, r.c1 }, { l.c2, r.c2 }, { l.c3, r.c3 }, t };
    }

    // One spare interval past the range, so x = range reads a whole cubic.
    std::array<Cubic, numIntervals + 1> cubics {};
};

extern const LogCoshTable logCoshTable;
} // namespace morvak::dsp
