/*
 * Turns the two input levels into one smoothed glow level, kept between ticks.
 */
#include "editor/meters/GrillGlow.h"

#include "editor/meters/MeterFrames.h"

#include <algorithm>
#include <cmath>

float GrillGlow::advance (float inputLeft, float inputRight) noexcept
{
    const float level = std::max (MeterFrames::clampLevel (inputLeft), MeterFrames::clampLevel (inputRight));
    const float target = std::pow (level, 0.6f);
    grillGlowLevel += (target - grillGlowLevel) * grillGlowSmoothing;
    // Negating the test also resets a NaN level to 0.
    if (!(grillGlowLevel >= silenceFloor))
        grillGlowLevel = 0.0f;
    return grillGlowLevel;
}
