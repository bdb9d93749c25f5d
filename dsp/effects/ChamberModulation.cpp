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
    // Every piece starts the sines again, with a step that changes only with the sample rate
    // and the room; its rotation is worth keeping until then. (The first values are those of a
    // step of 0.)
    if (!(step == phaseStep))
    {
        phaseStep = step;
        firstStepSine = std::sin (step);
        firstStepCosine = std::cos (step);
        secondStepSine = std::sin (secondRate * step);
        secondStepCosine = std::cos (secondRate * step);
    }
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
