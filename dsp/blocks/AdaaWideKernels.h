#pragma once

namespace morvak::dsp
{
// The soft clipper's curve parameters for each polarity: k and 1 / k^2.
struct TanhAntiderivativeShape
{
    double positiveK;
    double negativeK;
    double positiveInverseKSquared;
    double negativeInverseKSquared;
};

// The antiderivative clippers' two costly steps over many values, four lanes per instruction on
// processors with AVX2. Each value takes exactly the operations, in the same order, of the
// clippers' two-lane forms, so both give the same bits. Where the processor or the build has no
// AVX2 they do nothing and return 0, leaving every value to the caller.

// The antiderivatives F(u) = log cosh(k |u|) / k^2 (k by the sign of u) of many values, four per
// instruction. Fills out[i] for i below the returned count (a multiple of 4, at most count).
int computeTanhAntiderivativesWide (const double* values,
                                    double* out,
                                    int count,
                                    const TanhAntiderivativeShape& shape) noexcept;

// The means (F(u) - F(previous u)) / (u - previous u) of consecutive stereo steps, in place over
// samples (left, right, left, right...), with antiderivatives holding F of each value. The two
// values of previousInput and previousAntiderivative are the step before the first; they are
// moved on to the last step done. Stops before the first pair of steps in which a lane's step is
// smaller than minimumStep, or at the end; returns how many values it did (a multiple of 4).
int computeAntiderivativeMeansWide (double* samples,
                                    const double* antiderivatives,
                                    int count,
                                    double* previousInput,
                                    double* previousAntiderivative,
                                    double minimumStep) noexcept;
} // namespace morvak::dsp
