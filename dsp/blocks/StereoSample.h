#pragma once

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#define MORVAK_STEREO_SAMPLE_SSE2 1
#include <emmintrin.h>
#endif

namespace morvak::dsp
{
class StereoSample;
struct StereoWholeAndFraction;

// A lane-wise condition on a StereoSample, the result of comparing two of them.
class StereoMask
{
public:
    bool allLanes() const noexcept;

private:
    friend StereoMask lessThan (StereoSample a, StereoSample b) noexcept;
    friend StereoMask greaterOrEqual (StereoSample a, StereoSample b) noexcept;
    friend StereoSample select (const StereoMask& mask, StereoSample whenTrue, StereoSample whenFalse) noexcept;

#if MORVAK_STEREO_SAMPLE_SSE2
    explicit StereoMask (__m128d newBits) noexcept : bits (newBits) {}
    __m128d bits;
#else
    StereoMask (bool left, bool right) noexcept : lanes { left, right } {}
    bool lanes[2];
#endif
};

// The two channels' values at one instant. A pedal's left and right circuits are identical and
// independent, so they run together in the two lanes of one SSE2 register: the second channel
// costs nothing, the recurrences of both overlap, and the circuit keeps double precision. A
// constant converts implicitly, standing for the same value in both lanes.
class StereoSample
{
public:
    StereoSample() noexcept : StereoSample (0.0) {}
    StereoSample (double both) noexcept;
    StereoSample (double left, double right) noexcept;

    double left() const noexcept;
    double right() const noexcept;

    // The two channels' samples at index i; a mono source passes the same pointer twice.
    static StereoSample load (const float* leftSamples, const float* rightSamples, int i) noexcept
    {
        return { leftSamples[i], rightSamples[i] };
    }

    // Consecutive samples' lanes as one run of values, left, right, left, right..., for code that
    // works on more than two values at once.
    static const double* lanesOf (const StereoSample* samples) noexcept
    {
        return reinterpret_cast<const double*> (samples);
    }
    static double* lanesOf (StereoSample* samples) noexcept { return reinterpret_cast<double*> (samples); }

    void storeLeft (float* samples, int i) const noexcept { samples[i] = static_cast<float> (left()); }
    void storeRight (float* samples, int i) const noexcept { samples[i] = static_cast<float> (right()); }

    // For values in 0..2^31: the whole part of each lane, and what is left over.
    StereoWholeAndFraction splitAtWhole() const noexcept;

    friend StereoSample operator+ (StereoSample a, StereoSample b) noexcept;
    friend StereoSample operator- (StereoSample a, StereoSample b) noexcept;
    friend StereoSample operator* (StereoSample a, StereoSample b) noexcept;
    friend StereoSample operator/ (StereoSample a, StereoSample b) noexcept;
    friend StereoSample operator- (StereoSample a) noexcept { return StereoSample (0.0) - a; }

    StereoSample& operator+= (StereoSample other) noexcept { return *this = *this + other; }

    friend StereoSample abs (StereoSample a) noexcept;
    friend StereoSample sqrt (StereoSample a) noexcept;
    friend StereoSample min (StereoSample a, StereoSample b) noexcept;
    friend StereoSample max (StereoSample a, StereoSample b) noexcept;

    friend StereoMask lessThan (StereoSample a, StereoSample b) noexcept;
    friend StereoMask greaterOrEqual (StereoSample a, StereoSample b) noexcept;

    // Lane by lane: where the mask holds, whenTrue, else whenFalse.
    friend StereoSample select (const StereoMask& mask, StereoSample whenTrue, StereoSample whenFalse) noexcept;

#if MORVAK_STEREO_SAMPLE_SSE2
    // Both lanes as the register they live in, for code that works on more than two at once.
    __m128d asLanes() const noexcept
    {
        return lanes;
    }

private:
    explicit StereoSample (__m128d newLanes) noexcept : lanes (newLanes) {}
    __m128d lanes;
#else
private:
    double lanes[2];
#endif
};

static_assert (sizeof (StereoSample) == 2 * sizeof (double), "the lanes lie in memory as two doubles");

struct StereoWholeAndFraction
{
    int leftWhole;
    int rightWhole;
    StereoSample fraction;
};

#if MORVAK_STEREO_SAMPLE_SSE2

inline bool StereoMask::allLanes() const noexcept
{
    return _mm_movemask_pd (bits) == 3;
}

inline StereoSample::StereoSample (double both) noexcept : lanes (_mm_set1_pd (both)) {}
inline StereoSample::StereoSample (double left, double right) noexcept : lanes (_mm_set_pd (right, left)) {}

inline double StereoSample::left() const noexcept
{
    return _mm_cvtsd_f64 (lanes);
}
inline double StereoSample::right() const noexcept
{
    return _mm_cvtsd_f64 (_mm_unpackhi_pd (lanes, lanes));
}

inline StereoWholeAndFraction StereoSample::splitAtWhole() const noexcept
{
    const auto whole = _mm_cvttpd_epi32 (lanes);
    return { _mm_cvtsi128_si32 (whole),
             _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, 1)),
             StereoSample (_mm_sub_pd (lanes, _mm_cvtepi32_pd (whole))) };
}

inline StereoSample operator+ (StereoSample a, StereoSample b) noexcept
{
    return StereoSample (_mm_add_pd (a.lanes, b.lanes));
}
inline StereoSample operator- (StereoSample a, StereoSample b) noexcept
{
    return StereoSample (_mm_sub_pd (a.lanes, b.lanes));
}
inline StereoSample operator* (StereoSample a, StereoSample b) noexcept
{
    return StereoSample (_mm_mul_pd (a.lanes, b.lanes));
}
inline StereoSample operator/ (StereoSample a, StereoSample b) noexcept
{
    return StereoSample (_mm_div_pd (a.lanes, b.lanes));
}

inline StereoSample abs (StereoSample a) noexcept
{
    return StereoSample (_mm_andnot_pd (_mm_set1_pd (-0.0), a.lanes));
}
inline StereoSample sqrt (StereoSample a) noexcept
{
    return StereoSample (_mm_sqrt_pd (a.lanes));
}
inline StereoSample min (StereoSample a, StereoSample b) noexcept
{
    return StereoSample (_mm_min_pd (a.lanes, b.lanes));
}
inline StereoSample max (StereoSample a, StereoSample b) noexcept
{
    return StereoSample (_mm_max_pd (a.lanes, b.lanes));
}

inline StereoMask lessThan (StereoSample a, StereoSample b) noexcept
{
    return StereoMask (_mm_cmplt_pd (a.lanes, b.lanes));
}
inline StereoMask greaterOrEqual (StereoSample a, StereoSample b) noexcept
{
    return StereoMask (_mm_cmpge_pd (a.lanes, b.lanes));
}

inline StereoSample select (const StereoMask& mask, StereoSample whenTrue, StereoSample whenFalse) noexcept
{
    return StereoSample (
        _mm_or_pd (_mm_and_pd (mask.bits, whenTrue.lanes), _mm_andnot_pd (mask.bits, whenFalse.lanes)));
}

#else

inline bool StereoMask::allLanes() const noexcept
{
    return lanes[0] && lanes[1];
}

inline StereoSample::StereoSample (double both) noexcept : lanes { both, both } {}
inline StereoSample::StereoSample (double left, double right) noexcept : lanes { left, right } {}

inline double StereoSample::left() const noexcept
{
    return lanes[0];
}
inline double StereoSample::right() const noexcept
{
    return lanes[1];
}

inline StereoWholeAndFraction StereoSample::splitAtWhole() const noexcept
{
    const auto leftWhole = static_cast<int> (lanes[0]);
    const auto rightWhole = static_cast<int> (lanes[1]);
    return { leftWhole, rightWhole, { lanes[0] - leftWhole, lanes[1] - rightWhole } };
}

inline StereoSample operator+ (StereoSample a, StereoSample b) noexcept
{
    return { a.lanes[0] + b.lanes[0], a.lanes[1] + b.lanes[1] };
}
inline StereoSample operator- (StereoSample a, StereoSample b) noexcept
{
    return { a.lanes[0] - b.lanes[0], a.lanes[1] - b.lanes[1] };
}
inline StereoSample operator* (StereoSample a, StereoSample b) noexcept
{
    return { a.lanes[0] * b.lanes[0], a.lanes[1] * b.lanes[1] };
}
inline StereoSample operator/ (StereoSample a, StereoSample b) noexcept
{
    return { a.lanes[0] / b.lanes[0], a.lanes[1] / b.lanes[1] };
}

inline StereoSample abs (StereoSample a) noexcept
{
    return { std::abs (a.lanes[0]), std::abs (a.lanes[1]) };
}
inline StereoSample sqrt (StereoSample a) noexcept
{
    return { std::sqrt (a.lanes[0]), std::sqrt (a.lanes[1]) };
}
// Written as the SSE2 instructions behave: the second operand when either is NaN.
inline StereoSample min (StereoSample a, StereoSample b) noexcept
{
    return { a.lanes[0] < b.lanes[0] ? a.lanes[0] : b.lanes[0], a.lanes[1] < b.lanes[1] ? a.lanes[1] : b.lanes[1] };
}
inline StereoSample max (StereoSample a, StereoSample b) noexcept
{
    return { a.lanes[0] > b.lanes[0] ? a.lanes[0] : b.lanes[0], a.lanes[1] > b.lanes[1] ? a.lanes[1] : b.lanes[1] };
}

inline StereoMask lessThan (StereoSample a, StereoSample b) noexcept
{
    return { a.lanes[0] < b.lanes[0], a.lanes[1] < b.lanes[1] };
}
inline StereoMask greaterOrEqual (StereoSample a, StereoSample b) noexcept
{
    return { a.lanes[0] >= b.lanes[0], a.lanes[1] >= b.lanes[1] };
}

inline StereoSample select (const StereoMask& mask, StereoSample whenTrue, StereoSample whenFalse) noexcept
{
    return { mask.lanes[0] ? whenTrue.lanes[0] : whenFalse.lanes[0],
             mask.lanes[1] ? whenTrue.lanes[1] : whenFalse.lanes[1] };
}

#endif
} // namespace morvak::dsp
