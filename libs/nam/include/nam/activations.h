#pragma once

namespace nam
{
namespace activations
{
// The program-wide choice of how "Tanh" is computed. With fast tanh on, layers built from then
// on compute "Tanh" with the rational approximation that "Fasttanh" always uses; models built
// before keep the function they were built with. No other activation is affected.
class Activation
{
public:
    Activation() = delete;

    static void enable_fast_tanh() noexcept;
    static void disable_fast_tanh() noexcept;
    static bool fast_tanh_enabled() noexcept;
};
} // namespace activations
} // namespace nam
