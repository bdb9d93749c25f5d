#pragma once

#include <array>
#include <cstddef>

#if defined(__SSE2__) || defined(_M_X64)
#define MORVAK_FLOAT_CHAIN_SSE 1
#include <xmmintrin.h>
#endif

namespace morvak::dsp
{
// A fixed chain of second-order sections in transposed direct form II, in single precision, with
// both channels in the lanes of one SSE register: one pass over the samples runs every section of
// both channels. Each lane forms exactly the single-precision sums of the framework's IIR filter
// (the output b0 x + s1, then s1 = (b1 x - a1 y) + s2 and s2 = b2 x - a2 y), and the tiny states
// are snapped to zero by the caller between runs of samples at the framework's threshold, so the
// chain's output is bit for bit that of one framework filter per section and channel run one
// sample at a time.
template <size_t sectionCount>
class StereoFloatBiquadChain
{
public:
    // The coefficients of one section, already divided by a0.
    void setSection (size_t section, float b0, float b1, float b2, float a1, float a2) noexcept
    {
        coefficients[section] = { b0, b1, b2, a1, a2 };
    }

    // Runs the chain in place on both channels.
    void processStereo (float* left, float* right, int numSamples) noexcept { run<true> (left, right, numSamples); }

    // Runs the chain in place on the left channel; the right channel's states stay as they are,
    // so that it resumes where it stopped when both run again.
    void processLeft (float* left, int numSamples) noexcept { run<false> (left, nullptr, numSamples); }

    // Sets every state whose magnitude is not above 1e-8 (and any that is not a number) to zero,
    // as the framework's filters do when told to snap to zero.
    void snapStatesToZero() noexcept
    {
        for (auto& sectionStates : states)
            for (auto& lanes : sectionStates)
                for (auto& value : lanes)
                    if (!(value < -1.0e-8f || value > 1.0e-8f))
                        value = 0.0f;
    }

    void reset() noexcept { states = {}; }

private:
    struct Coefficients
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    // Per section the two states, each with a lane per channel (and two lanes unused).
    using Lanes = std::array<float, 4>;
    using SectionStates = std::array<Lanes, 2>;

    template <bool stereo>
    void run (float* left, float* right, int numSamples) noexcept
    {
#if MORVAK_FLOAT_CHAIN_SSE
        __m128 b0[sectionCount], b1[sectionCount], b2[sectionCount], a1[sectionCount], a2[sectionCount];
        __m128 s1[sectionCount], s2[sectionCount], before1[sectionCount], before2[sectionCount];
        for (size_t k = 0; k < sectionCount; ++k)
        {
            b0[k] = _mm_set1_ps (coefficients[k].b0);
            b1[k] = _mm_set1_ps (coefficients[k].b1);
            b2[k] = _mm_set1_ps (coefficients[k].b2);
            a1[k] = _mm_set1_ps (coefficients[k].a1);
            a2[k] = _mm_set1_ps (coefficients[k].a2);
            s1[k] = _mm_loadu_ps (states[k][0].data());
            s2[k] = _mm_loadu_ps (states[k][1].data());
            before1[k] = s1[k];
            before2[k] = s2[k];
        }

        for (int i = 0; i < numSamples; ++i)
        {
            __m128 x =
                stereo ? _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i)) : _mm_load_ss (left + i);
            for (size_t k = 0; k < sectionCount; ++k)
            {
                const __m128 y = _mm_add_ps (_mm_mul_ps (b0[k], x), s1[k]);
                s1[k] = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (b1[k], x), _mm_mul_ps (a1[k], y)), s2[k]);
                s2[k] = _mm_sub_ps (_mm_mul_ps (b2[k], x), _mm_mul_ps (a2[k], y));
                x = y;
            }
            _mm_store_ss (left + i, x);
            if constexpr (stereo)
                _mm_store_ss (right + i, _mm_shuffle_ps (x, x, _MM_SHUFFLE (1, 1, 1, 1)));
        }

        for (size_t k = 0; k < sectionCount; ++k)
        {
            // Left alone, only the first lane carries the run; the others keep what they held.
            _mm_storeu_ps (states[k][0].data(), stereo ? s1[k] : _mm_move_ss (before1[k], s1[k]));
            _mm_storeu_ps (states[k][1].data(), stereo ? s2[k] : _mm_move_ss (before2[k], s2[k]));
        }
#else
        for (int channel = 0; channel < (stereo ? 2 : 1); ++channel)
        {
            float* samples = channel == 0 ? left : right;
            const auto lane = static_cast<size_t> (channel);
            for (int i = 0; i < numSamples; ++i)
            {
                float x = samples[i];
                for (size_t k = 0; k < sectionCount; ++k)
                {
                    const auto& c = coefficients[k];
                    float& s1 = states[k][0][lane];
                    float& s2 = states[k][1][lane];
                    const float y = c.b0 * x + s1;
                    s1 = (c.b1 * x - c.a1 * y) + s2;
                    s2 = c.b2 * x - c.a2 * y;
                    x = y;
                }
                samples[i] = x;
            }
        }
#endif
    }

    std::array<Coefficients, sectionCount> coefficients {};
    std::array<SectionStates, sectionCount> states {};
};
} // namespace morvak::dsp
