/*
 * Smooths a stream of magnitudes one value per call, carrying its level over until reset.
 */
#pragma once

#include "dsp/pedals/blocks/DenormalGuard.h"

namespace morvak::dsp
{
// Peak follower with separate attack and release coefficients, one channel.
class EnvelopeFollower
{
public:
    void setCoefficients (float newAttack, float newRelease) noexcept
    {
        attack = newAttack;
        release = newRelease;
    }

    float process (float magnitude) noexcept
    {
        const auto coefficient = state < magnitude ? attack : release;
        // The coefficient is the share of the gap that stays: going from 0 toward 1 at 0.9, the
        // state becomes 0.1.
        state = magnitude + (state - magnitude) * coefficient;
        flushTinyToZero (state);
        return state;
    }

    void reset() noexcept { state = 0.0f; }

private:
    float attack = 0.0f;
    float release = 0.0f;
    float state = 0.0f;
};
} // namespace morvak::dsp
