#pragma once

namespace morvak::dsp
{
// Hard clipper y = clamp(u, -1, 1), anti-aliased with the first-order antiderivative method;
// the difference of the antiderivatives is formed in double. One channel.
class AdaaHardClipper
{
public:
    float process (float input) noexcept;
    void reset() noexcept;

private:
    double previousInput = 0.0;
    double previousAntiderivative = 0.0;
};
} // namespace morvak::dsp
