/*
 * Computes the antiderivative clippers' values in groups of four when hasAvx2 is set. The first
 * pass fills a buffer with F of each value, and the second replaces the samples with difference
 * quotients built from that buffer, so the antiderivatives must be taken before the samples are
 * overwritten. Both return how far they got, and the caller carries on from that index.
 */
#include "dsp/blocks/AdaaWideKernels.h"

#include "dsp/blocks/ProcessorFeatures.h"

namespace morvak::dsp
{
#if MORVAK_WIDE_ADAA_KERNELS
namespace
{
__attribute__ ((target ("avx2"))) int
computeWithAvx2 (const double* values, double* out, int count, const TanhAntiderivativeShape& shape) noexcept
{
    // Integer division drops the remainder: a count of 10 gives 8, leaving values 8 and 9 to the
    // caller, and a count below 4 gives 0.
    const auto done = count / 4 * 4;

    for (int i = 0; i < done; i += 4)
        _mm256_storeu_pd (out + i, tanhAntiderivativesOfFour (_mm256_loadu_pd (values + i), shape));

    return done;
}

__attribute__ ((target ("avx2"))) int computeMeansWithAvx2 (double* samples,
                                                            const double* antiderivatives,
                                                            int count,
                                                            double* previousInput,
                                                            double* previousAntiderivative,
                                                            double minimumStep) noexcept
{
    // Only the sign bit of -0.0 is set, so the and-not below turns each step into its magnitude.
    const auto signBit = _mm256_set1_pd (-0.0);
    const auto smallest = _mm256_set1_pd (minimumStep);

    // The previous pair of steps; only its second step (the upper half) is ever read.
    auto lastInputs = _mm256_broadcast_pd (reinterpret_cast<const __m128d*> (previousInput));
    auto lastAntiderivatives = _mm256_broadcast_pd (reinterpret_cast<const __m128d*> (previousAntiderivative));
    int done = 0;

    for (; done + 4 <= count; done += 4)
    {
        const auto u = _mm256_loadu_pd (samples + done);
        const auto f = _mm256_loadu_pd (antiderivatives + done);
        // Joins the upper half of the last group to the lower half of this one: after (.., .., L1,
        // R1), the group (L2, R2, L3, R3) is paired with (L1, R1, L2, R2), one step earlier on the
        // same channel.
        const auto previousU = _mm256_permute2f128_pd (lastInputs, u, 0x21);
        const auto previousF = _mm256_permute2f128_pd (lastAntiderivatives, f, 0x21);
        const auto step = _mm256_sub_pd (u, previousU);

        // The ordered comparison is false for NaN, so a NaN step stops the loop too. Leaving
        // before the store keeps this whole group's samples as inputs for the caller.
        if (_mm256_movemask_pd (_mm256_cmp_pd (_mm256_andnot_pd (signBit, step), smallest, _CMP_GE_OQ)) != 0xf)
            break;

        _mm256_storeu_pd (samples + done, _mm256_div_pd (_mm256_sub_pd (f, previousF), step));
        // The store has just replaced these inputs in samples, so the next group can only get them
        // from the register.
        lastInputs = u;
        lastAntiderivatives = f;
    }

    if (done > 0)
    {
        // The upper half is the last stereo step: after eight values it holds values 6 and 7.
        _mm_storeu_pd (previousInput, _mm256_extractf128_pd (lastInputs, 1));
        _mm_storeu_pd (previousAntiderivative, _mm256_extractf128_pd (lastAntiderivatives, 1));
    }

    return done;
}
} // namespace
#endif

int computeTanhAntiderivativesWide (const double* values,
                                    double* out,
                                    int count,
                                    const TanhAntiderivativeShape& shape) noexcept
{
#if MORVAK_WIDE_ADAA_KERNELS
    if (hasAvx2)
        return computeWithAvx2 (values, out, count, shape);
#else
    static_cast<void> (values);
    static_cast<void> (out);
    static_cast<void> (count);
    static_cast<void> (shape);
#endif
    return 0;
}

int computeAntiderivativeMeansWide (double* samples,
                                    const double* antiderivatives,
                                    int count,
                                    double* previousInput,
                                    double* previousAntiderivative,
                                    double minimumStep) noexcept
{
#if MORVAK_WIDE_ADAA_KERNELS
    if (hasAvx2)
        return computeMeansWithAvx2 (
            samples, antiderivatives, count, previousInput, previousAntiderivative, minimumStep);
#else
    static_cast<void> (samples);
    static_cast<void> (antiderivatives);
    static_cast<void> (count);
    static_cast<void> (previousInput);
    static_cast<void> (previousAntiderivative);
    static_cast<void> (minimumStep);
#endif
    return 0;
}
} // namespace morvak::dsp
