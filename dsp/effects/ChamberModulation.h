#pragma once

namespace morvak::dsp
{

// The two slow sines that modulate the chamber's delay lines: sin(phase) and
// sin(1.37 phase + 1), for a phase that advances by a fixed step per sample and wraps by
// subtracting 2 pi. Two library sines per sample cost more than the rest of a line read; here
// each sine is a unit phasor turned by the step's rotation (four multiplies), and both are set
// exactly from the phase again at every start and every wrap, where the second sine jumps. In
// double precision the rotated values stay within 1e-12 of the exact sines over many seconds,
// a far smaller fraction of a sample than any audible change of the modulated delay.
class ChamberModulation
{
public:
    // Sets both sines exactly from phase; step is the phase increment per sample.
    void start (double phase, double step) noexcept;

    // Advances phase by one step (wrapping it as the reverb does) and both sines with it.
    void advance (double& phase) noexcept
    {
        constexpr double twoPi = 6.283185307179586;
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

    double first() const noexcept { return firstSine; }
    double second() const noexcept { return secondSine; }

private:
    void setFrom (double phase) noexcept;

    double phaseStep = 0.0;
    double firstSine = 0.0;
    double firstCosine = 1.0;
    double secondSine = 0.0;
    double secondCosine = 1.0;
    double firstStepSine = 0.0;
    double firstStepCosine = 1.0;
    double secondStepSine = 0.0;
    double secondStepCosine = 1.0;
};

} // namespace morvak::dsp
