/*
 * Maps levels and profile values to frame indices that stay inside any non-empty strip, even for
 * NaN.
 */
#include "editor/meters/MeterFrames.h"

#include <algorithm>
#include <cmath>

namespace MeterFrames
{
float clampLevel (float level) noexcept
{
    if (!(level > 0.0f))
        return 0.0f;
    return std::min (level, 1.0f);
}

int frameForLevel (float level, int frameCount) noexcept
{
    if (frameCount < 1)
        return 0;
    const long frame = std::lround (static_cast<float> (frameCount - 1) * clampLevel (level));
    return static_cast<int> (std::clamp (frame, 0L, static_cast<long> (frameCount - 1)));
}

int ampProfileFrame (float profileValue, int frameCount) noexcept
{
    const float shifted = profileValue + 0.5f;
    // A value of 2.6 shifts to 3.1 and truncates to profile 3, frame 2; NaN is caught first
    // because casting it to int is undefined.
    const int profile = std::isnan (shifted) ? 1 : static_cast<int> (std::clamp (shifted, 1.0f, 9.0f));
    return std::max (0, std::min (profile, frameCount) - 1);
}
} // namespace MeterFrames
