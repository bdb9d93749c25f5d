#pragma once

#include "dsp/pedals/blocks/AdaaClipper.h"
#include "dsp/pedals/blocks/LogCoshTable.h"

#include <array>
#include <cmath>

namespace morvak::dsp
{
// Soft clipper y = tanh(k u) / k with a separate k for each polarity, anti-aliased with the
// first-order antiderivative method. One channel.
class AdaaTanhClipper : public AdaaClipper<AdaaTanhClipper>
{
public:
    AdaaTanhClipper (double positiveK, double negativeK) noexcept { setShape (positiveK, negativeK); }

    // Changes the curve; the stored antiderivative follows, so the next output stays a true mean.
    void setShape (double positiveK, double negativeK) noexcept
    {
        sides[0] = { positiveK, 1.0 / (positiveK * positiveK) };
        sides[1] = { negativeK, 1.0 / (negativeK * negativeK) };
        followCurveChange();
    }

private:
    friend class AdaaClipper<AdaaTanhClipper>;

    struct Side
    {
        double k;
        double inverseKSquared;
    };

    // The polarity picks its side by index rather than by branching: a signal crossing zero
    // would otherwise mispredict on almost every crossing.
    double antiderivativeAt (double u) const noexcept
    {
        const auto& side = sides[u < 0.0];
        return logCoshTable.logCosh (side.k * std::abs (u)) * side.inverseKSquared;
    }

    double curveAt (double u) const noexcept
    {
        const auto& side = sides[u < 0.0];
        return std::copysign (logCoshTable.tanh (side.k * std::abs (u)), u) / side.k;
    }

    std::array<Side, 2> sides {};
};
} // namespace morvak::dsp
