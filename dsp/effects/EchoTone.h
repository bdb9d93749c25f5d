#pragma once

#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/blocks/DenormalGuard.h"
#include "dsp/blocks/FlushTinyLanes.h"

#include <array>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace morvak::dsp
{

// The echo's tone: a second-order high-pass and then a second-order low-pass on each channel's
// line output, in single precision with each new state cleared when tiny. The two channels run
// as two lanes of one SSE register, each lane with the operations of one channel's own sections
// in the same order, so each channel gets the bits it would get from sections of its own.
class EchoTone
{
public:
    void setCoefficients (const BiquadCoefficients& highPass, const BiquadCoefficients& lowPass) noexcept
    {
        high.setCoefficients (highPass);
        low.setCoefficients (lowPass);
    }

    void reset() noexcept
    {
        for (auto* section : { &high, &low })
        {
            section->s1.fill (0.0f);
            section->s2.fill (0.0f);
        }
    }

    struct Pair
    {
        float left;
        float right;
    };

    class Run;

private:
    // Per value the two channels' lanes (and two lanes unused).
    using Lanes = std::array<float, 4>;

    struct Section
    {
        void setCoefficients (const BiquadCoefficients& c) noexcept
        {
            b0.fill (static_cast<float> (c.b0));
            b1.fill (static_cast<float> (c.b1));
            b2.fill (static_cast<float> (c.b2));
            a1.fill (static_cast<float> (c.a1));
            a2.fill (static_cast<float> (c.a2));
        }

        alignas (16) Lanes b0 { 1.0f, 1.0f, 1.0f, 1.0f };
        alignas (16) Lanes b1 {}, b2 {}, a1 {}, a2 {};
        alignas (16) Lanes s1 {}, s2 {};
    };

    Section high, low;
};

// The tone over one piece of samples with its coefficients and states held in registers, stored
// back when the run ends. A left-only run leaves the right channel's states as they were.
class EchoTone::Run
{
public:
    Run (EchoTone& toneToRun, bool bothChannels) noexcept
        : tone (toneToRun),
          stereo (bothChannels),
          high (toneToRun.high),
          low (toneToRun.low)
    {
    }

    ~Run()
    {
        high.storeTo (tone.high, stereo);
        low.storeTo (tone.low, stereo);
    }

    Run (const Run&) = delete;
    Run& operator= (const Run&) = delete;

    // One sample of both channels' line outputs through the high-pass and the low-pass (in a
    // left-only run the right input is ignored).
    Pair process (float left, float right) noexcept
    {
#if defined(__x86_64__)
        const __m128 filtered = low.process (high.process (_mm_unpacklo_ps (_mm_set_ss (left), _mm_set_ss (right))));
        return { _mm_cvtss_f32 (filtered),
                 _mm_cvtss_f32 (_mm_shuffle_ps (filtered, filtered, _MM_SHUFFLE (1, 1, 1, 1))) };
#else
        return { low.process (0, high.process (0, left)), low.process (1, high.process (1, right)) };
#endif
    }

private:
#if defined(__x86_64__)
    struct SectionLanes
    {
        explicit SectionLanes (const Section& s) noexcept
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

        void storeTo (Section& s, bool stereo) const noexcept
        {
            _mm_store_ps (s.s1.data(), stereo ? s1 : _mm_move_ss (_mm_load_ps (s.s1.data()), s1));
            _mm_store_ps (s.s2.data(), stereo ? s2 : _mm_move_ss (_mm_load_ps (s.s2.data()), s2));
        }

        const __m128 b0, b1, b2, a1, a2;
        __m128 s1, s2;
    };
#else
    struct SectionLanes
    {
        explicit SectionLanes (const Section& s) noexcept : section (s) {}

        float process (size_t c, float x) noexcept
        {
            const float y = section.b0[c] * x + section.s1[c];
            section.s1[c] = flushTiny (section.b1[c] * x - section.a1[c] * y + section.s2[c]);
            section.s2[c] = flushTiny (section.b2[c] * x - section.a2[c] * y);
            return y;
        }

        void storeTo (Section& s, bool stereo) const noexcept
        {
            s.s1[0] = section.s1[0];
            s.s2[0] = section.s2[0];
            if (stereo)
            {
                s.s1[1] = section.s1[1];
                s.s2[1] = section.s2[1];
            }
        }

        Section section;
    };
#endif

    EchoTone& tone;
    const bool stereo;
    SectionLanes high, low;
};

} // namespace morvak::dsp
