#pragma once

namespace morvak::dsp
{
#if defined(__GNUC__) && defined(__x86_64__)
// Whether this processor runs AVX2, for the loops that have a wider path. Asked once, when the
// library loads, so the audio thread never waits on a first-use guard.
inline const bool hasAvx2 = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();
#endif
} // namespace morvak::dsp
