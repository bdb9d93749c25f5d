#pragma once

// The glow of the amplifier grill: follows the louder input channel through a gentle curve,
// smoothed by a fifth of the distance per timer tick, and drops to exactly 0 once it falls
// below 0.0001 so that a silent amplifier is not kept redrawing an invisible glow.
class GrillGlow
{
public:
    // One timer tick with the two input meter levels; returns the new glow level.
    float advance (float inputLeft, float inputRight) noexcept;

    float grillGlowLevel = 0.0f;
    float grillGlowSmoothing = 0.2f;

    static constexpr float silenceFloor = 0.0001f;
};
