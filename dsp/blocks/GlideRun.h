#pragma once

#include "dsp/blocks/Smoother.h"

namespace morvak::dsp
{
// A single-precision glide stepped through a run of samples toward one target. A glide that
// sits on its target gives the target at every step and stays there, so while it does the run
// hands out the target without the glide's arithmetic, and leaves the glide exactly as its
// steps would have.
class GlideRun
{
public:
    GlideRun (Smoother<float>& glideToRun, float runTarget) noexcept
        : glide (glideToRun),
          target (runTarget),
          settled (glideToRun.getCurrent() == runTarget)
    {
    }

    ~GlideRun()
    {
        if (settled)
            glide.setCurrent (target);
    }

    GlideRun (const GlideRun&) = delete;
    GlideRun& operator= (const GlideRun&) = delete;

    float step() noexcept { return settled ? target : glide.step (target); }

private:
    Smoother<float>& glide;
    const float target;
    const bool settled;
};
} // namespace morvak::dsp
