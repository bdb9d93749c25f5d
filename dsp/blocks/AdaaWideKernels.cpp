#include "dsp/blocks/AdaaWideKernels.h"

#include "dsp/blocks/LogCoshTable.h"
#include "dsp/blocks/ProcessorFeatures.h"

#if defined(__GNUC__) && defined(__x86_64__)
#define MORVAK_WIDE_ADAA_KERNELS 1
#include <immintrin.h>
#else
#define MORVAK_WIDE_ADAA_KERNELS 0
#endif

namespace morvak::dsp
{
#if MORVAK_WIDE_ADAA_KERNELS
namespace
{
// AVX2 without FMA: a fused multiply-add would round differently from the two-lane form.
__attribute__ ((target ("avx2"))) int
computeWithAvx2 (const double* values, double* out, int count, const TanhAntiderivativeShape& shape) noexcept
{
    const auto* rows = logCoshTable.cubicRows();
    const auto positiveK = _mm256_set1_pd (shape.positiveK);
    const auto negativeK = _mm256_set1_pd (shape.negativeK);
    const auto positiveScale = _mm256_set1_pd (shape.positiveInverseKSquared);
    const auto negativeScale = _mm256_set1_pd (shape.negativeInverseKSquared);
    const auto signBit = _mm256_set1_pd (-0.0);
    const auto range = _mm256_set1_pd (LogCoshTable::range);
    const auto steps = _mm256_set1_pd (static_cast<double> (LogCoshTable::stepsPerUnit));
    const auto logTwo = _mm256_set1_pd (0.693147180559945309417);
    const auto done = count / 4 * 4;

    for (int i = 0; i < done; i += 4)
    {
        const auto u = _mm256_loadu_pd (values + i);
        const auto isNegative = _mm256_cmp_pd (u, _mm256_setzero_pd(), _CMP_LT_OQ);
        const auto k = _mm256_blendv_pd (positiveK, negativeK, isNegative);
        const auto scale = _mm256_blendv_pd (positiveScale, negativeScale, isNegative);
        const auto x = _mm256_mul_pd (k, _mm256_andnot_pd (signBit, u));

        const auto position = _mm256_mul_pd (_mm256_min_pd (x, range), steps);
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
        const auto logCosh = _mm256_add_pd (_mm256_sub_pd (x, logTwo), g);
        _mm256_storeu_pd (out + i, _mm256_mul_pd (logCosh, scale));
    }

    return done;
}

__attribute__ ((target ("avx2"))) int computeMeansWithAvx2 (double* samples,
                                                            const double* antiderivatives,
                                                            int count,
                                                            double* previousInput,
                                                            double* previousAntiderivative,
                                                            double minimumStep) noexcept
{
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
        const auto previousU = _mm256_permute2f128_pd (lastInputs, u, 0x21);
        const auto previousF = _mm256_permute2f128_pd (lastAntiderivatives, f, 0x21);
        const auto step = _mm256_sub_pd (u, previousU);

        if (_mm256_movemask_pd (_mm256_cmp_pd (_mm256_andnot_pd (signBit, step), smallest, _CMP_GE_OQ)) != 0xf)
            break;

        _mm256_storeu_pd (samples + done, _mm256_div_pd (_mm256_sub_pd (f, previousF), step));
        lastInputs = u;
        lastAntiderivatives = f;
    }

    if (done > 0)
    {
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
