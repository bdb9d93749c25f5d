/*
 * Tracks the level of two channels at once, choosing attack or release separately for each lane.
 */
#pragma once

#include "dsp/blocks/DenormalGuard.h"

namespace morvak::dsp
{
// Peak follower with separate attack and release coefficients, both channels.
class EnvelopeFollower
{
public:
    void setCoefficients (double newAttack, double newRelease) noexcept
    {
        attack = newAttack;
        release = newRelease;
    }

    StereoSample process (StereoSample magnitude) noexcept
    {
        const auto coefficient = select (lessThan (state, magnitude), attack, release);
        // The coefficient is the share of the gap kept: from 0 towards 1, 0.9 gives 0.1, then
        // 0.19, while 0 jumps straight there.
        state = magnitude + (state - magnitude) * coefficient;
        return state;
    }

    void flushTinyState() noexcept { flushTinyToZero (state); }
    void reset() noexcept { state = 0.0; }

private:
    StereoSample attack = 0.0;
    StereoSample release = 0.0;
    StereoSample state;
};
} // namespace morvak::dsp
