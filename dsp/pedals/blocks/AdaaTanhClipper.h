#pragma once

namespace morvak::dsp
{
// Soft clipper y = tanh(k u) / k with a separate k for each polarity, anti-aliased with the
// first-order antiderivative method: the output is the mean of the curve between the previous
// and the current input. At high drive the two antiderivative values are large and nearly equal,
// so their difference is formed in double; the interface stays float. One channel.
class AdaaTanhClipper
{
public:
    AdaaTanhClipper (double positiveK, double negativeK) noexcept;

    float process (float input) noexcept;
    void reset() noexcept;

    // log cosh x for x >= 0, accurate to a few units in the last place of double everywhere.
    static double tanhAntiderivative (double x) noexcept;

private:
    double antiderivativeAt (double u) const noexcept;

    double positiveK;
    double negativeK;
    double positiveInverseKSquared;
    double negativeInverseKSquared;
    double previousInput = 0.0;
    double previousAntiderivative = 0.0;
};
} // namespace morvak::dsp
