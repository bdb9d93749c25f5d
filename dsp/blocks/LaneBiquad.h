#pragma once

#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/blocks/DenormalGuard.h"
#include "dsp/blocks/FlushTinyLanes.h"

#include <array>
#include <cstddef>

namespace morvak::dsp
{
// A single-precision second-order section for up to four channels, one per lane of an SSE
// register. Each lane does the operations of a one-channel section in the same order: y = b0 x
// + s1, then s1 = (b1 x - a1 y) + s2 and s2 = b2 x - a2 y, each new state cleared when tiny. So
// each channel gets the bits a section of its own would give it.
struct LaneBiquad
{
    using Lanes = std::array<float, 4>;

    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        b0.fill (static_cast<float> (c.b0));
        b1.fill (static_cast<float> (c.b1));
        b2.fill (static_cast<float> (c.b2));
        a1.fill (static_cast<float> (c.a1));
        a2.fill (static_cast<float> (c.a2));
    }

    BiquadCoefficients getCoefficients() const noexcept
    {
        return { static_cast<double> (b0[0]),
                 static_cast<double> (b1[0]),
                 static_cast<double> (b2[0]),
                 static_cast<double> (a1[0]),
                 static_cast<double> (a2[0]) };
    }

    void reset() noexcept
    {
        s1.fill (0.0f);
        s2.fill (0.0f);
    }

    // One sample of one channel through its lane, without the registers.
    float process (std::size_t lane, float x) noexcept
    {
        const float y = b0[lane] * x + s1[lane];
        s1[lane] = flushTiny (b1[lane] * x - a1[lane] * y + s2[lane]);
        s2[lane] = flushTiny (b2[lane] * x - a2[lane] * y);
        return y;
    }

#if defined(__x86_64__)
    // The section held in registers over a run of samples.
    struct Registers
    {
        Registers() = default;

        explicit Registers (const LaneBiquad& s) noexcept
            : b0 (_mm_load_ps (s.b0.data())),
              b1 (_mm_load_ps (s.b1.data())),
              b2 (_mm_load_ps (s.b2.data())),
              a1 (_mm_load_ps (s.a1.data())),
              a2 (_mm_load_ps (s.a2.data())),
              s1 (_mm_load_ps (s.s1.data())),
              s2 (_mm_load_ps (s.s2.data()))
        {
        }

        __m128 process (__m128 x) noexcept
        {
            const __m128 y = _mm_add_ps (_mm_mul_ps (b0, x), s1);
            s1 = flushTinyLanes (_mm_add_ps (_mm_sub_ps (_mm_mul_ps (b1, x), _mm_mul_ps (a1, y)), s2));
            s2 = flushTinyLanes (_mm_sub_ps (_mm_mul_ps (b2, x), _mm_mul_ps (a2, y)));
            return y;
        }

        // Puts the states back: every lane's, or with firstLaneOnly the first lane's alone (a run
        // of one channel), leaving the others as they were.
        void storeTo (LaneBiquad& s, bool firstLaneOnly) const noexcept
        {
            _mm_store_ps (s.s1.data(), firstLaneOnly ? _mm_move_ss (_mm_load_ps (s.s1.data()), s1) : s1);
            _mm_store_ps (s.s2.data(), firstLaneOnly ? _mm_move_ss (_mm_load_ps (s.s2.data()), s2) : s2);
        }

        __m128 b0, b1, b2, a1, a2, s1, s2;
    };
#endif

    alignas (16) Lanes b0 { 1.0f, 1.0f, 1.0f, 1.0f };
    alignas (16) Lanes b1 {}, b2 {}, a1 {}, a2 {};
    alignas (16) Lanes s1 {}, s2 {};
};
} // namespace morvak::dsp
