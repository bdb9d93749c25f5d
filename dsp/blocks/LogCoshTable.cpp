#include "dsp/blocks/LogCoshTable.h"

#include <cmath>

namespace morvak::dsp
{
const LogCoshTable logCoshTable;

LogCoshTable::LogCoshTable()
{
    const auto correction = [] (int node)
    {
        const auto z = std::exp (-2.0 * node / stepsPerUnit);
        // g and its slope per interval step, dg/dt = g'(x) / stepsPerUnit.
        return std::array<double, 2> { std::log1p (z), -2.0 * z / (1.0 + z) / stepsPerUnit };
    };

    for (int i = 0; i < numIntervals; ++i)
    {
        const auto [g0, s0] = correction (i);
        const auto [g1, s1] = correction (i + 1);
        cubics[(size_t) i] = { g0, s0, 3.0 * (g1 - g0) - 2.0 * s0 - s1, 2.0 * (g0 - g1) + s0 + s1 };
    }

    // Past the range the correction is its last value, flat.
    cubics[(size_t) numIntervals] = { correction (numIntervals)[0], 0.0, 0.0, 0.0 };
}
} // namespace morvak::dsp
