#include "dsp/pedals/PedalSoftLimit.h"

#include "dsp/blocks/ProcessorFeatures.h"

#if defined(__GNUC__) && defined(__x86_64__) && defined(__SSE2__)
#define MORVAK_WIDE_SOFT_LIMIT 1
#include <immintrin.h>
#else
#define MORVAK_WIDE_SOFT_LIMIT 0
#endif

namespace morvak::dsp
{
namespace
{
using Blocker = DcBlocker<StereoSample, TinyStateFlush::byOwner>;

// One sample of the stage in the two-lane form.
inline StereoSample
stageSample (Blocker& blocker, Smoother<double>& level, float levelTarget, bool settled, StereoSample sample) noexcept
{
    const auto gain = settled ? levelTarget : level.step (levelTarget);
    return softLimit (blocker.process (sample) * gain);
}

#if MORVAK_WIDE_SOFT_LIMIT
// AVX2 without FMA, so that nothing is fused that the two-lane form rounds twice. The blocker
// and the glide run on copies of their own: this function is not inlined, and on its caller's
// copies every sample's state would make a round trip through memory, as the stores to the
// samples might alias them. Returns how many samples it did (an even count).
__attribute__ ((target ("avx2"))) int stageWithAvx2 (Blocker& blocker,
                                                     Smoother<double>& level,
                                                     float levelTarget,
                                                     bool settled,
                                                     StereoSample* samples,
                                                     int numSamples) noexcept
{
    const auto one = _mm256_set1_pd (1.0);
    const int done = numSamples / 2 * 2;
    auto* lanes = StereoSample::lanesOf (samples);
    auto localBlocker = blocker;
    auto localLevel = level;

    for (int i = 0; i < done; i += 2)
    {
        const auto firstGain = settled ? levelTarget : localLevel.step (levelTarget);
        const auto first = localBlocker.process (samples[i]) * firstGain;
        const auto secondGain = settled ? levelTarget : localLevel.step (levelTarget);
        const auto second = localBlocker.process (samples[i + 1]) * secondGain;

        const auto s = _mm256_set_m128d (second.asLanes(), first.asLanes());
        const auto squared = _mm256_mul_pd (s, s);
        const auto root = _mm256_sqrt_pd (_mm256_sqrt_pd (_mm256_add_pd (one, _mm256_mul_pd (squared, squared))));
        _mm256_storeu_pd (lanes + 2 * i, _mm256_div_pd (s, root));
    }

    blocker = localBlocker;
    level = localLevel;
    return done;
}
#endif
} // namespace

void blockLevelAndLimit (Blocker& blocker,
                         Smoother<double>& level,
                         float levelTarget,
                         bool settled,
                         StereoSample* samples,
                         int numSamples) noexcept
{
    // The recurrences run on local copies, which stay in registers: the samples' stores could
    // otherwise alias them, and each sample would wait on its state's round trip.
    auto localBlocker = blocker;
    auto localLevel = level;
    int i = 0;
#if MORVAK_WIDE_SOFT_LIMIT
    if (hasAvx2)
        i = stageWithAvx2 (localBlocker, localLevel, levelTarget, settled, samples, numSamples);
#endif
    for (; i < numSamples; ++i)
        samples[i] = stageSample (localBlocker, localLevel, levelTarget, settled, samples[i]);

    blocker = localBlocker;
    level = localLevel;
}
} // namespace morvak::dsp
