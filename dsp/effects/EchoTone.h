#pragma once

#include "dsp/blocks/BiquadCoefficients.h"
#include "dsp/blocks/LaneBiquad.h"

#include <cstddef>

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
        high.reset();
        low.reset();
    }

    struct Pair
    {
        float left;
        float right;
    };

    class Run;

private:
    LaneBiquad high, low;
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
#if defined(__x86_64__)
        high.storeTo (tone.high, !stereo);
        low.storeTo (tone.low, !stereo);
#else
        for (std::size_t c = 0; c < (stereo ? 2u : 1u); ++c)
        {
            tone.high.s1[c] = high.s1[c];
            tone.high.s2[c] = high.s2[c];
            tone.low.s1[c] = low.s1[c];
            tone.low.s2[c] = low.s2[c];
        }
#endif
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
    EchoTone& tone;
    const bool stereo;
#if defined(__x86_64__)
    LaneBiquad::Registers high, low;
#else
    LaneBiquad high, low;
#endif
};

} // namespace morvak::dsp
