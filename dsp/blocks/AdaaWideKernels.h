#pragma once

#include "dsp/blocks/LogCoshTable.h"

#if defined(__GNUC__) && defined(__x86_64__)
#define MORVAK_WIDE_ADAA_KERNELS 1
#include <immintrin.h>
#else
#define MORVAK_WIDE_ADAA_KERNELS 0
#endif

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

#if MORVAK_WIDE_ADAA_KERNELS
// F(u) = log cosh(k |u|) / k^2 (k by the sign of u) of four values, for callers built for AVX2
// (without FMA: a fused multiply-add would round differently from the two-lane form).
__attribute__ ((target ("avx2"))) inline __m256d
tanhAntiderivativesOfFour (__m256d u, const TanhAntiderivativeShape& shape) noexcept
{
    const auto* rows = logCoshTable.cubicRows();
    const auto isNegative = _mm256_cmp_pd (u, _mm256_setzero_pd(), _CMP_LT_OQ);
    const auto k = _mm256_blendv_pd (_mm256_set1_pd (shape.positiveK), _mm256_set1_pd (shape.negativeK), isNegative);
    const auto scale = _mm256_blendv_pd (
        _mm256_set1_pd (shape.positiveInverseKSquared), _mm256_set1_pd (shape.negativeInverseKSquared), isNegative);
    const auto x = _mm256_mul_pd (k, _mm256_andnot_pd (_mm256_set1_pd (-0.0), u));

    const auto position = _mm256_mul_pd (_mm256_min_pd (x, _mm256_set1_pd (LogCoshTable::range)),
                                         _mm256_set1_pd (static_cast<double> (LogCoshTable::stepsPerUnit)));
    const auto whole = _mm256_cvttpd_epi32 (position);
    const auto t = _mm256_sub_pd (position, _mm256_cvtepi32_pd (whole));

    // Each value's row of coefficients, turned into one register per coefficient.
    const auto r0 = _mm256_load_pd (rows + 4 * _mm_cvtsi128_si32 (whole));
    const auto r1 = _mm256_load_pd (rows + 4 * _mm_extract_epi32 (whole, 1));
    const auto r2 = _mm256_load_pd (rows + 4 * _mm_extract_epi32 (whole, 2));
    const auto r3 = _mm256_load_pd (rows + 4 * _mm_extract_epi32 (whole, 3));
    const auto evenLow = _mm256_unpacklo_pd (r0, r1);
    const auto oddLow = _mm256_unpackhi_pd (r0, r1);
    const auto evenHigh = _mm256_unpacklo_pd (r2, r3);
    const auto oddHigh = _mm256_unpackhi_pd (r2, r3);
    const auto c0 = _mm256_permute2f128_pd (evenLow, evenHigh, 0x20);
    const auto c2 = _mm256_permute2f128_pd (evenLow, evenHigh, 0x31);
    const auto c1 = _mm256_permute2f128_pd (oddLow, oddHigh, 0x20);
    const auto c3 = _mm256_permute2f128_pd (oddLow, oddHigh, 0x31);

    auto g = _mm256_add_pd (c2, _mm256_mul_pd (t, c3));
    g = _mm256_add_pd (c1, _mm256_mul_pd (t, g));
    g = _mm256_add_pd (c0, _mm256_mul_pd (t, g));
    const auto logCosh = _mm256_add_pd (_mm256_sub_pd (x, _mm256_set1_pd (0.693147180559945309417)), g);
    return _mm256_mul_pd (logCosh, scale);
}
#endif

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
