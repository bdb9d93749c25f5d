/*
 * Forwards to PedalScream, which does the clamping, caching and processing; only the boost and two
 * fixed arguments differ.
 */
#include "dsp/pedals/PedalMerciless.h"

namespace morvak::dsp
{
namespace
{
constexpr float plusTenDecibels = 3.1622777f;
} // namespace

PedalMerciless::PedalMerciless() : PedalScream (plusTenDecibels) {}

PedalMerciless::~PedalMerciless() = default;

void PedalMerciless::update (float drive, float tone, float level)
{
    PedalScream::update (drive, tone, level, 1.0f, false);
}
} // namespace morvak::dsp
