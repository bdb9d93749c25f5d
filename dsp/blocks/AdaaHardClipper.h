#pragma once

#include "dsp/blocks/AdaaClipper.h"

namespace morvak::dsp
{
// Hard clipper y = clamp(u, -1, 1), anti-aliased with the first-order antiderivative method.
// Both channels.
class AdaaHardClipper : public AdaaClipper<AdaaHardClipper>
{
private:
    friend class AdaaClipper<AdaaHardClipper>;

    static StereoSample curveAt (StereoSample u) noexcept { return min (max (u, -1.0), 1.0); }

    // u^2 / 2 inside the clipping range, |u| - 1/2 beyond it.
    static StereoSample antiderivativeAt (StereoSample u) noexcept
    {
        const auto magnitude = abs (u);
        return select (lessThan (1.0, magnitude), magnitude - 0.5, 0.5 * u * u);
    }
};
} // namespace morvak::dsp
