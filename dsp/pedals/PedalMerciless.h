#pragma once

#include "dsp/pedals/PedalScream.h"

namespace morvak::dsp
{
// The Scream circuit at full mix, without the Focus switch, 10 dB louder.
class PedalMerciless : public PedalScream
{
public:
    PedalMerciless();
    ~PedalMerciless() override;

    // Knob values 0..1. The pedal keeps the one change cache: an unchanged call costs only the
    // comparison, and the +10 dB is part of each recomputation rather than applied per call.
    void update (float drive, float tone, float level);
};
} // namespace morvak::dsp
