#include "dsp/effects/ChamberModulation.h"

#include <cmath>

namespace morvak::dsp
{

namespace
{
constexpr double secondRate = 1.37;
constexpr double secondOffset = 1.0;
} // namespace

void ChamberModulation::start (double phase, double step) noexcept
{
    phaseStep = step;
    firstStepSine = std::sin (step);
    firstStepCosine = std::cos (step);
    secondStepSine = std::sin (secondRate * step);
    secondStepCosine = std::cos (secondRate * step);
    setFrom (phase);
}

void ChamberModulation::setFrom (double phase) noexcept
{
    firstSine = std::sin (phase);
    firstCosine = std::cos (phase);
    secondSine = std::sin (secondRate * phase + secondOffset);
    secondCosine = std::cos (secondRate * phase + secondOffset);
}

} // namespace morvak::dsp
