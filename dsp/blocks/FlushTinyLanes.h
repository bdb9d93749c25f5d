#pragma once

#if defined(__x86_64__)
#include <immintrin.h>

namespace morvak::dsp
{
// flushTiny on every lane of four.
inline __m128 flushTinyLanes (__m128 v) noexcept
{
    const __m128 magnitude = _mm_and_ps (v, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)));
    return _mm_andnot_ps (_mm_cmplt_ps (magnitude, _mm_set1_ps (1.0e-20f)), v);
}

#if defined(__GNUC__)
// flushTiny on every lane of eight, for code built for AVX2.
__attribute__ ((target ("avx2"))) inline __m256 flushTinyLanes (__m256 v) noexcept
{
    const __m256 magnitude = _mm256_and_ps (v, _mm256_castsi256_ps (_mm256_set1_epi32 (0x7fffffff)));
    return _mm256_andnot_ps (_mm256_cmp_ps (magnitude, _mm256_set1_ps (1.0e-20f), _CMP_LT_OQ), v);
}
#endif
} // namespace morvak::dsp
#endif
