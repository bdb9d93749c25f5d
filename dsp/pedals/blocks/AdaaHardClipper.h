#pragma once

#include "dsp/pedals/blocks/AdaaClipper.h"

#include <cmath>

namespace morvak::dsp
{
// Hard clipper y = clamp(u, -1, 1), anti-aliased with the first-order antiderivative method.
// One channel.
class AdaaHardClipper : public AdaaClipper<AdaaHardClipper>
{
private:
    friend class AdaaClipper<AdaaHardClipper>;

    static double curveAt (double u) noexcept { return u < -1.0 ? -1.0 : (u > 1.0 ? 1.0 : u); }

    // u^2 / 2 inside the clipping range, |u| - 1/2 beyond it.
    static double antiderivativeAt (double u) noexcept
    {
        const auto magnitude = std::abs (u);
        return magnitude <= 1.0 ? 0.5 * u * u : magnitude - 0.5;
    }
};
} // namespace morvak::dsp
