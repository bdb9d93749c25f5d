#include "dsp/effects/ChamberModulation.h"

#include <cmath>

namespace morvak::dsp
{

namespace
{
constexpr double twoPi = 6.283185307179586;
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

void ChamberModulation::advance (double& phase) noexcept
{
    phase += phaseStep;
    if (phase > twoPi)
    {
        phase -= twoPi;
        setFrom (phase);
        return;
    }

    const double s1 = firstSine * firstStepCosine + firstCosine * firstStepSine;
    firstCosine = firstCosine * firstStepCosine - firstSine * firstStepSine;
    firstSine = s1;

    const double s2 = secondSine * secondStepCosine + secondCosine * secondStepSine;
    secondCosine = secondCosine * secondStepCosine - secondSine * secondStepSine;
    secondSine = s2;
}

void ChamberModulation::setFrom (double phase) noexcept
{
    firstSine = std::sin (phase);
    firstCosine = std::cos (phase);
    secondSine = std::sin (secondRate * phase + secondOffset);
    secondCosine = std::cos (secondRate * phase + secondOffset);
}

} // namespace morvak::dsp
