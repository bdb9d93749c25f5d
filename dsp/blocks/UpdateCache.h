#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace morvak::dsp
{
// Remembers the values an update last received together with the owner's reset count, so a
// repeated update with equal values costs one comparison, while any reset or prepare forces the
// next update to recompute. Switches are stored as 0 or 1.
template <std::size_t NumValues>
class UpdateCache
{
public:
    using Values = std::array<float, NumValues>;

    // True when nothing changed since the last call; otherwise remembers the new key.
    bool isUnchanged (std::uint64_t resetCount, const Values& values) noexcept
    {
        if (valid && resetCount == storedResetCount && values == storedValues)
            return true;

        valid = true;
        storedResetCount = resetCount;
        storedValues = values;
        return false;
    }

private:
    Values storedValues {};
    std::uint64_t storedResetCount = 0;
    bool valid = false;
};
} // namespace morvak::dsp
