#pragma once

#include <cstring>

namespace morvak::dsp::fourLanes
{
// Four floats worked on at once, through the compiler's vector extension: every lane does what a
// scalar float would (a multiply, then an add, each rounded), so code written with them gives the
// same bits as the scalar loop it replaces, only four elements at a time.
using Lanes = float __attribute__ ((vector_size (16)));

constexpr int width = 4;

inline Lanes load (const float* source) noexcept
{
    Lanes lanes;
    std::memcpy (&lanes, source, sizeof (lanes));
    return lanes;
}

inline void store (float* destination, Lanes lanes) noexcept
{
    std::memcpy (destination, &lanes, sizeof (lanes));
}

inline Lanes broadcast (float value) noexcept
{
    return Lanes { value, value, value, value };
}
} // namespace morvak::dsp::fourLanes
