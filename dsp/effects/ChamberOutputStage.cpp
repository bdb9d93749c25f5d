/*
 * Works in place on one sample of both channels at a time, feeding each stage's result straight
 * into the next. prepare sets the one-pole and blocker values and ends in reset, while the tone
 * filter gets its coefficients separately through setTone. run loads the states at its start and
 * stores them at its end, so a block carries on where the one before it stopped. The SSE and the
 * scalar branch compute the same sums.
 */
#include "dsp/effects/ChamberOutputStage.h"

#include "dsp/blocks/DcBlocker.h"
#include "dsp/blocks/DenormalGuard.h"
#include "dsp/blocks/FlushTinyLanes.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace morvak::dsp
{

namespace
{
constexpr float crossFeed = 0.127f;
} // namespace

void ChamberOutputStage::prepare (double sampleRate) noexcept
{
    const auto pole = static_cast<float> (MonoDcBlocker::poleFor (sampleRate));
    // The cutoff is 3200 Hz, or 0.49 of the sample rate where that is lower. At 48 kHz the
    // exponent is about -0.419 and the coefficient about 0.342, so the state closes roughly a
    // third of the gap to its input per sample.
    const auto coefficient =
        static_cast<float> (1.0 - std::exp (-6.283185307179586 * std::min (0.49 * sampleRate, 3200.0) / sampleRate));
    blockerPole = { pole, pole, 0.0f, 0.0f };
    onePoleCoefficient = { coefficient, coefficient, 0.0f, 0.0f };
    reset();
}

void ChamberOutputStage::setTone (const BiquadCoefficients& c) noexcept
{
    toneLowPass.setCoefficients (c);
}

void ChamberOutputStage::reset() noexcept
{
    toneLowPass.reset();
    for (auto* state : { &onePoleState, &blockerInput, &blockerOutput })
        state->fill (0.0f);
}

void ChamberOutputStage::run (float* left, float* right, int count, float gain) noexcept
{
#if defined(__x86_64__)
    LaneBiquad::Registers tone (toneLowPass);
    const __m128 coefficient = _mm_load_ps (onePoleCoefficient.data());
    const __m128 pole = _mm_load_ps (blockerPole.data());
    const __m128 feed = _mm_set1_ps (crossFeed);
    const __m128 outputGain = _mm_set1_ps (gain);
    __m128 smooth = _mm_load_ps (onePoleState.data());
    __m128 previousInput = _mm_load_ps (blockerInput.data());
    __m128 previousOutput = _mm_load_ps (blockerOutput.data());

    for (int n = 0; n < count; ++n)
    {
        const __m128 taps = _mm_unpacklo_ps (_mm_load_ss (left + n), _mm_load_ss (right + n));
        const __m128 swapped = _mm_shuffle_ps (taps, taps, _MM_SHUFFLE (3, 2, 0, 1));
        // Left 1 and right 0 give 1 and 0.127; equal inputs of 1 give 1.127 on both sides.
        const __m128 matrixed = _mm_add_ps (taps, _mm_mul_ps (feed, swapped));

        const __m128 toned = tone.process (matrixed);

        smooth = flushTinyLanes (_mm_add_ps (smooth, _mm_mul_ps (coefficient, _mm_sub_ps (toned, smooth))));

        const __m128 blocked =
            flushTinyLanes (_mm_sub_ps (_mm_add_ps (_mm_mul_ps (pole, previousOutput), smooth), previousInput));
        previousInput = smooth;
        previousOutput = blocked;

        // The gain comes after the blocker's state is taken, so a gain change leaves the filter
        // states alone.
        const __m128 wet = _mm_mul_ps (blocked, outputGain);
        _mm_store_ss (left + n, wet);
        _mm_store_ss (right + n, _mm_shuffle_ps (wet, wet, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    tone.storeTo (toneLowPass, false);
    _mm_store_ps (onePoleState.data(), smooth);
    _mm_store_ps (blockerInput.data(), previousInput);
    _mm_store_ps (blockerOutput.data(), previousOutput);
#else
    for (int n = 0; n < count; ++n)
    {
        // Both mixes are taken before the inner loop writes, because left[n] is overwritten before
        // the right channel is computed.
        const std::array<float, 2> matrixed { left[n] + crossFeed * right[n], right[n] + crossFeed * left[n] };
        for (size_t c = 0; c < 2; ++c)
        {
            const float x = matrixed[c];
            const float toned = toneLowPass.process (c, x);
            onePoleState[c] = flushTiny (onePoleState[c] + onePoleCoefficient[c] * (toned - onePoleState[c]));
            const float blocked = flushTiny (blockerPole[c] * blockerOutput[c] + onePoleState[c] - blockerInput[c]);
            // The blocker's input is the smoothed value, so this must follow the difference above,
            // which still needs the previous one.
            blockerInput[c] = onePoleState[c];
            blockerOutput[c] = blocked;
            (c == 0 ? left : right)[n] = blocked * gain;
        }
    }
#endif
}

} // namespace morvak::dsp
