/*
 * Keeps the tanh choice in one atomic flag, off at start, so threads can switch and read it
 * without a lock.
 */
#include "nam/activations.h"

#include <atomic>

namespace nam::activations
{
namespace
{
std::atomic<bool> fastTanhEnabled { false };
}

void Activation::enable_fast_tanh() noexcept
{
    fastTanhEnabled.store (true);
}

void Activation::disable_fast_tanh() noexcept
{
    fastTanhEnabled.store (false);
}

bool Activation::fast_tanh_enabled() noexcept
{
    return fastTanhEnabled.load();
}
} // namespace nam::activations
