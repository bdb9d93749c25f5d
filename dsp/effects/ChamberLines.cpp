/*
 * Runs eight feedback delay lines in a loop, one sample at a time, through a portable path or an
 * AVX2 path chosen at run time. For each sample both paths read the lines, sum the outputs, mix
 * and damp them, then write the result plus the input back at one shared index. The reads must
 * come before the writes, because the mix needs the whole sum. The write index and damping states
 * carry over between calls, so a long signal may be split into blocks. Lengths, delays and gains
 * must be set before the first run.
 */
#include "dsp/effects/ChamberLines.h"

#include "dsp/blocks/DelayReadPoint.h"
#include "dsp/blocks/DenormalGuard.h"
#include "dsp/blocks/FlushTinyLanes.h"
#include "dsp/blocks/ProcessorFeatures.h"

#include <algorithm>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace morvak::dsp
{

namespace
{
constexpr int lineCount = ChamberLines::lineCount;
// These two pick the lanes in the blend masks of the AVX2 path, where the intrinsics take
// immediates, so they must stay compile-time constants.
constexpr int firstModulated = 1;
constexpr int secondModulated = 5;

// Four plus and four minus signs cancel, so the input alone adds nothing to the sum of the lines.
// The 32-byte alignment of the three tables is required by the aligned vector loads.
alignas (32) constexpr std::array<float, lineCount> inputSigns { 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, -1.0f };
alignas (32) constexpr std::array<float, lineCount> leftTaps { 0.5f, 0.0f, 0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 0.0f };
alignas (32) constexpr std::array<float, lineCount> rightTaps { 0.0f, 0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.5f };
} // namespace

void ChamberLines::prepare (int newLength)
{
    // A delay must lie in 1 .. length - 1, so two samples is the shortest line that has a valid
    // delay.
    length = std::max (newLength, 2);
    stride = length + 1;
    samples.assign (static_cast<size_t> (lineCount * stride), 0.0f);
    clear();
}

void ChamberLines::clear() noexcept
{
    // Delays, gains and poles survive a clear; after preparing a shorter length, the delays must
    // be set again to fit it.
    std::fill (samples.begin(), samples.end(), 0.0f);
    dampStates.fill (0.0f);
    write = 0;
}

void ChamberLines::setDecay (int line, float gain, float dampingPole) noexcept
{
    gains[static_cast<size_t> (line)] = gain;
    dampingPoles[static_cast<size_t> (line)] = dampingPole;
}

void ChamberLines::run (Block block) noexcept
{
#if defined(__GNUC__) && defined(__x86_64__)
    if (hasAvx2)
    {
        runWithAvx2 (block);
        return;
    }
#endif
    runPortable (block);
}

void ChamberLines::runPortable (Block block) noexcept
{
    float* const base = samples.data();
    // The write index and damping states stay in registers: the lines' stores could alias the
    // members.
    int at = write;
    auto states = dampStates;

    for (int n = 0; n < block.count; ++n)
    {
        std::array<float, lineCount> o {};
        float sum = 0.0f;
        // This pass finishes before anything is written, since each line's feedback depends on the
        // sum of all eight outputs.
        for (int l = 0; l < lineCount; ++l)
        {
            const double offset = l == firstModulated    ? block.firstOffset[n]
                                  : l == secondModulated ? block.secondOffset[n]
                                                         : 0.0;
            const auto point =
                delayReadPoint (at, static_cast<double> (delays[static_cast<size_t> (l)]) + offset, length);
            const float* line = base + l * stride;
            const float a = line[point.index];
            // With a = 0.2, a next sample of 0.6 and a fraction of 0.25 this gives 0.3. At the
            // last index the next sample is the copy kept after the line's end.
            o[static_cast<size_t> (l)] = a + (line[point.index + 1] - a) * point.fraction;
            sum += o[static_cast<size_t> (l)];
        }

        float leftSum = 0.0f;
        float rightSum = 0.0f;
        for (int l = 0; l < lineCount; ++l)
        {
            const auto i = static_cast<size_t> (l);
            const float e = (o[i] - 0.25f * sum) * gains[i];
            // A pole of 0 passes e unchanged, and one nearer 1 follows it more slowly: with 0.5, a
            // steady e of 1 moves the state from 0 to 0.5, then 0.75.
            states[i] = flushTiny (e + dampingPoles[i] * (states[i] - e));
            const float value = flushTiny (block.input[n] * inputSigns[i] + states[i]);
            float* line = base + l * stride;
            line[at] = value;
            if (at == 0)
                line[length] = value;

            // The taps take the outputs before gain, matrix and new input, so the input is heard
            // only after a line's delay.
            leftSum += leftTaps[i] * o[i];
            rightSum += rightTaps[i] * o[i];
        }

        at = at + 1 < length ? at + 1 : 0;
        // Written after input[n] has been used, so left or right may share the input's buffer.
        block.left[n] = leftSum;
        block.right[n] = rightSum;
    }

    write = at;
    dampStates = states;
}

#if defined(__GNUC__) && defined(__x86_64__)
namespace
{
// (first[0], first[1], second[0], second[1]).
__attribute__ ((target ("avx2"))) inline __m128 loadPairs (const float* first, const float* second) noexcept
{
    // Loads just two floats, with no alignment needed, so a read at a line's last index ends on
    // its extra sample.
    const __m128 low = _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (first)));
    return _mm_loadh_pi (low, reinterpret_cast<const __m64*> (second));
}

// Lane l of values to at[l * stride].
__attribute__ ((target ("avx2"))) inline void storeLanes (float* at, int stride, __m256 values) noexcept
{
    const __m128 low = _mm256_castps256_ps128 (values);
    const __m128 high = _mm256_extractf128_ps (values, 1);
    _mm_store_ss (at, low);
    _mm_store_ss (at + stride, _mm_movehdup_ps (low));
    _mm_store_ss (at + 2 * stride, _mm_movehl_ps (low, low));
    _mm_store_ss (at + 3 * stride, _mm_permute_ps (low, 3));
    _mm_store_ss (at + 4 * stride, high);
    _mm_store_ss (at + 5 * stride, _mm_movehdup_ps (high));
    _mm_store_ss (at + 6 * stride, _mm_movehl_ps (high, high));
    _mm_store_ss (at + 7 * stride, _mm_permute_ps (high, 3));
}
} // namespace

// Must be reached only behind the processor check. Multiplies and adds stay separate, because a
// fused operation rounds once and would break bit equality with the portable form.
__attribute__ ((target ("avx2"))) void ChamberLines::runWithAvx2 (Block block) noexcept
{
    float* const base = samples.data();
    const __m256i lineStarts =
        _mm256_mullo_epi32 (_mm256_set1_epi32 (stride), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i delayVector = _mm256_load_si256 (reinterpret_cast<const __m256i*> (delays.data()));
    const __m256i lengthVector = _mm256_set1_epi32 (length);
    const __m256 gainVector = _mm256_load_ps (gains.data());
    const __m256 poleVector = _mm256_load_ps (dampingPoles.data());
    const __m256 signVector = _mm256_load_ps (inputSigns.data());
    const __m256 leftVector = _mm256_load_ps (leftTaps.data());
    const __m256 rightVector = _mm256_load_ps (rightTaps.data());
    const __m256 quarter = _mm256_set1_ps (0.25f);
    const __m256 zero = _mm256_setzero_ps();
    const int firstDelay = delays[firstModulated];
    const int secondDelay = delays[secondModulated];
    int at = write;
    __m256 states = _mm256_load_ps (dampStates.data());

    for (int n = 0; n < block.count; ++n)
    {
        // The unmodulated lines read whole samples: write - delay, wrapped once (the delay is
        // shorter than a line), with no fraction, as the double position gives them.
        __m256i k = _mm256_sub_epi32 (_mm256_set1_epi32 (at), delayVector);
        // The comparison gives an all-ones mask where k is negative, so length is added just
        // there: at 2, delay 5 and length 8 give -3, then 5.
        k = _mm256_add_epi32 (k, _mm256_and_si256 (_mm256_cmpgt_epi32 (_mm256_setzero_si256(), k), lengthVector));
        const auto first = delayReadPoint (at, static_cast<double> (firstDelay) + block.firstOffset[n], length);
        const auto second = delayReadPoint (at, static_cast<double> (secondDelay) + block.secondOffset[n], length);
        k = _mm256_blend_epi32 (k, _mm256_set1_epi32 (first.index), 1 << firstModulated);
        k = _mm256_blend_epi32 (k, _mm256_set1_epi32 (second.index), 1 << secondModulated);
        __m256 fraction = _mm256_blend_ps (zero, _mm256_set1_ps (first.fraction), 1 << firstModulated);
        fraction = _mm256_blend_ps (fraction, _mm256_set1_ps (second.fraction), 1 << secondModulated);

        const __m256i where = _mm256_add_epi32 (k, lineStarts);
        alignas (32) std::array<int, lineCount> read;
        _mm256_store_si256 (reinterpret_cast<__m256i*> (read.data()), where);
        const __m256 pairs0145 =
            _mm256_insertf128_ps (_mm256_castps128_ps256 (loadPairs (base + read[0], base + read[1])),
                                  loadPairs (base + read[4], base + read[5]),
                                  1);
        const __m256 pairs2367 =
            _mm256_insertf128_ps (_mm256_castps128_ps256 (loadPairs (base + read[2], base + read[3])),
                                  loadPairs (base + read[6], base + read[7]),
                                  1);
        const __m256 a = _mm256_shuffle_ps (pairs0145, pairs2367, 0x88);
        const __m256 b = _mm256_shuffle_ps (pairs0145, pairs2367, 0xdd);
        const __m256 o = _mm256_add_ps (a, _mm256_mul_ps (_mm256_sub_ps (b, a), fraction));

        // The sum and both taps add up line by line, in line order, as the portable form does:
        // columns (left tap, right tap, output, 0) of each line, added one after the other.
        const __m256 leftProducts = _mm256_mul_ps (leftVector, o);
        const __m256 rightProducts = _mm256_mul_ps (rightVector, o);
        const __m256d taps01 = _mm256_castps_pd (_mm256_unpacklo_ps (leftProducts, rightProducts));
        const __m256d taps23 = _mm256_castps_pd (_mm256_unpackhi_ps (leftProducts, rightProducts));
        const __m256d outputs01 = _mm256_castps_pd (_mm256_unpacklo_ps (o, zero));
        const __m256d outputs23 = _mm256_castps_pd (_mm256_unpackhi_ps (o, zero));
        const __m256 columns04 = _mm256_castpd_ps (_mm256_unpacklo_pd (taps01, outputs01));
        const __m256 columns15 = _mm256_castpd_ps (_mm256_unpackhi_pd (taps01, outputs01));
        const __m256 columns26 = _mm256_castpd_ps (_mm256_unpacklo_pd (taps23, outputs23));
        const __m256 columns37 = _mm256_castpd_ps (_mm256_unpackhi_pd (taps23, outputs23));
        __m128 sums = _mm_add_ps (_mm_setzero_ps(), _mm256_castps256_ps128 (columns04));
        sums = _mm_add_ps (sums, _mm256_castps256_ps128 (columns15));
        sums = _mm_add_ps (sums, _mm256_castps256_ps128 (columns26));
        sums = _mm_add_ps (sums, _mm256_castps256_ps128 (columns37));
        sums = _mm_add_ps (sums, _mm256_extractf128_ps (columns04, 1));
        sums = _mm_add_ps (sums, _mm256_extractf128_ps (columns15, 1));
        sums = _mm_add_ps (sums, _mm256_extractf128_ps (columns26, 1));
        sums = _mm_add_ps (sums, _mm256_extractf128_ps (columns37, 1));

        // Lane 2 of sums holds the plain sum of the outputs; lanes 0 and 1 hold the left and right
        // taps.
        const __m256 sum = _mm256_broadcastss_ps (_mm_permute_ps (sums, 2));
        const __m256 e = _mm256_mul_ps (_mm256_sub_ps (o, _mm256_mul_ps (quarter, sum)), gainVector);
        states = flushTinyLanes (_mm256_add_ps (e, _mm256_mul_ps (poleVector, _mm256_sub_ps (states, e))));
        const __m256 values =
            flushTinyLanes (_mm256_add_ps (_mm256_mul_ps (_mm256_set1_ps (block.input[n]), signVector), states));

        storeLanes (base + at, stride, values);
        // Without this copy, an interpolation across the wrap would blend with a stale sample.
        if (at == 0)
            storeLanes (base + length, stride, values);

        at = at + 1 < length ? at + 1 : 0;
        _mm_store_ss (block.left + n, sums);
        _mm_store_ss (block.right + n, _mm_permute_ps (sums, 1));
    }

    write = at;
    _mm256_store_ps (dampStates.data(), states);
}
#endif

} // namespace morvak::dsp
