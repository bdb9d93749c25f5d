#include "dsp/pedals/PedalBase.h"

#include "dsp/blocks/AdaaHardClipper.h"
#include "dsp/pedals/PedalSoftLimit.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#define MORVAK_PEDAL_CHUNK_SSE2 1
#include <emmintrin.h>
#else
#define MORVAK_PEDAL_CHUNK_SSE2 0
#endif

namespace morvak::dsp
{
static_assert (PedalBase::chunkLength <= AdaaHardClipper::maxRunLength,
               "the circuits hand whole chunks to their clippers");

namespace
{
void resizeIfNeeded (juce::AudioBuffer<float>& buffer, int numSamples)
{
    if (buffer.getNumChannels() != PedalBase::maxChannels || buffer.getNumSamples() != numSamples)
        buffer.setSize (PedalBase::maxChannels, numSamples);
}

// The oversampled channels into stereo samples, four at a time where SSE2 is there; widening a
// float is exact either way.
void loadChunk (const float* left, const float* right, StereoSample* chunk, int numSamples) noexcept
{
    int i = 0;
#if MORVAK_PEDAL_CHUNK_SSE2
    auto* lanes = StereoSample::lanesOf (chunk);
    for (; i + 4 <= numSamples; i += 4)
    {
        const auto leftValues = _mm_loadu_ps (left + i);
        const auto rightValues = _mm_loadu_ps (right + i);
        const auto first = _mm_unpacklo_ps (leftValues, rightValues);
        const auto second = _mm_unpackhi_ps (leftValues, rightValues);
        _mm_storeu_pd (lanes + 2 * i, _mm_cvtps_pd (first));
        _mm_storeu_pd (lanes + 2 * i + 2, _mm_cvtps_pd (_mm_movehl_ps (first, first)));
        _mm_storeu_pd (lanes + 2 * i + 4, _mm_cvtps_pd (second));
        _mm_storeu_pd (lanes + 2 * i + 6, _mm_cvtps_pd (_mm_movehl_ps (second, second)));
    }
#endif
    for (; i < numSamples; ++i)
        chunk[i] = StereoSample::load (left, right, i);
}

// Stereo samples back into the channels (only the left one when mono, whose pointers are the
// same); the packed conversion rounds each value as the single one does.
void storeChunk (const StereoSample* chunk, float* left, float* right, int numSamples, bool stereo) noexcept
{
    int i = 0;
#if MORVAK_PEDAL_CHUNK_SSE2
    const auto* lanes = StereoSample::lanesOf (chunk);
    for (; i + 4 <= numSamples; i += 4)
    {
        const auto first = _mm_movelh_ps (_mm_cvtpd_ps (_mm_loadu_pd (lanes + 2 * i)),
                                          _mm_cvtpd_ps (_mm_loadu_pd (lanes + 2 * i + 2)));
        const auto second = _mm_movelh_ps (_mm_cvtpd_ps (_mm_loadu_pd (lanes + 2 * i + 4)),
                                           _mm_cvtpd_ps (_mm_loadu_pd (lanes + 2 * i + 6)));
        _mm_storeu_ps (left + i, _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0)));

        if (stereo)
            _mm_storeu_ps (right + i, _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1)));
    }
#endif
    for (; i < numSamples; ++i)
    {
        chunk[i].storeLeft (left, i);

        if (stereo)
            chunk[i].storeRight (right, i);
    }
}

// The settled mix, chunk x wet + (1 - wet) x dry, with the dry signal the channels still hold,
// stored into them in place of it: four samples per step where SSE2 is there, each value with
// the operations of the two-lane form.
void storeMixedChunk (
    const StereoSample* chunk, float* left, float* right, int numSamples, bool stereo, float wetShare) noexcept
{
    const StereoSample wet = wetShare;
    const StereoSample dryShare = 1.0f - wetShare;
    int i = 0;
#if MORVAK_PEDAL_CHUNK_SSE2
    const auto* lanes = StereoSample::lanesOf (chunk);
    const auto wetLanes = _mm_set1_pd (static_cast<double> (wetShare));
    const auto dryLanes = _mm_set1_pd (static_cast<double> (1.0f - wetShare));
    // The lanes at index k mixed with a dry pair [left, right, ...] of floats, rounded back.
    const auto mixed = [lanes, wetLanes, dryLanes] (int k, __m128 dryPair)
    {
        return _mm_cvtpd_ps (_mm_add_pd (_mm_mul_pd (_mm_loadu_pd (lanes + k), wetLanes),
                                         _mm_mul_pd (dryLanes, _mm_cvtps_pd (dryPair))));
    };
    for (; i + 4 <= numSamples; i += 4)
    {
        const auto dryLeft = _mm_loadu_ps (left + i);
        const auto dryRight = _mm_loadu_ps (right + i);
        const auto dryFirst = _mm_unpacklo_ps (dryLeft, dryRight);
        const auto drySecond = _mm_unpackhi_ps (dryLeft, dryRight);
        const auto first =
            _mm_movelh_ps (mixed (2 * i, dryFirst), mixed (2 * i + 2, _mm_movehl_ps (dryFirst, dryFirst)));
        const auto second =
            _mm_movelh_ps (mixed (2 * i + 4, drySecond), mixed (2 * i + 6, _mm_movehl_ps (drySecond, drySecond)));
        _mm_storeu_ps (left + i, _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0)));

        if (stereo)
            _mm_storeu_ps (right + i, _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1)));
    }
#endif
    for (; i < numSamples; ++i)
    {
        const auto output = chunk[i] * wet + dryShare * StereoSample::load (left, right, i);
        output.storeLeft (left, i);

        if (stereo)
            output.storeRight (right, i);
    }
}
} // namespace

PedalBase::PedalBase() = default;

PedalBase::~PedalBase() = default;

int PedalBase::oversamplingOrderFor (double hostSampleRate, int order) noexcept
{
    // 88.2 and 96 kHz are the doubled rates, 176.4 and 192 kHz the quadrupled ones, and so on.
    for (auto doubled = 88200.0; hostSampleRate >= doubled && order > 0; doubled *= 2.0)
        --order;

    return order;
}

void PedalBase::prepare (double newSampleRate, int newBlockSize, int order)
{
    jassert (newSampleRate > 0.0 && newBlockSize > 0 && (order == 2 || order == 3));

    sampleRate = newSampleRate;
    blockSize = std::max (1, newBlockSize);
    order = oversamplingOrderFor (sampleRate, order);
    oversamplingFactor = 1 << order;
    const auto oversampledRate = getOversampledRate();

    const auto highPass = BiquadCoefficients::highPass (std::min (0.49 * sampleRate, 15.0), 0.707, sampleRate);
    const auto dcPole = StereoDcBlocker::poleFor (oversampledRate);

    inputHighPass.setCoefficients (highPass);
    inputHighPass.reset();
    dcBlocker.setPole (dcPole);
    dcBlocker.reset();

    oversampler = std::make_unique<HalfBandOversampler> (order);
    oversampler->initProcessing ((size_t) blockSize);

    // 15 ms glides for mix and level at the oversampled rate, an 8 ms fade at the host rate.
    const auto smoothing = std::exp (-66.666664 / oversampledRate);
    mixSmoothing.setCoefficient (smoothing);
    levelSmoothing.setCoefficient (smoothing);
    fade.setCoefficient (std::exp (-124.99999 / sampleRate));

    resizeIfNeeded (dryBuffer, blockSize);
}

void PedalBase::reset()
{
    ++resetCount;

    inputHighPass.reset();
    dcBlocker.reset();

    if (oversampler != nullptr)
        oversampler->reset();

    mixSmoothing.setCurrent (1.0f);
    levelSmoothing.setCurrent (1.0f);
    fade.setCurrent (0.0f);
}

void PedalBase::processBlock (juce::AudioBuffer<float>& buffer)
{
    auto numSamples = buffer.getNumSamples();
    const auto numChannels = std::min (maxChannels, buffer.getNumChannels());

    if (numSamples < 1 || numChannels < 1 || oversampler == nullptr)
        return;

    jassert (numSamples <= blockSize);
    numSamples = std::min (numSamples, blockSize);

    float fadeTarget = 1.0f;
    bool fullyOn = false;

    if (enabled)
    {
        fullyOn = fade.getCurrent() == 1.0f;
    }
    else
    {
        if (fade.getCurrent() <= 1.0e-5f)
            return;

        fadeTarget = 0.0f;
    }

    if (!fullyOn)
        for (int channel = 0; channel < numChannels; ++channel)
            dryBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);

    filterInput (buffer, numSamples, numChannels);

    juce::dsp::AudioBlock<float> hostBlock (
        buffer.getArrayOfWritePointers(), (size_t) numChannels, (size_t) numSamples);
    auto oversampledBlock = oversampler->processSamplesUp (hostBlock);
    const auto numOversampled = numSamples * oversamplingFactor;
    const auto fullyWet = mixTarget == 1.0f && mixSmoothing.getCurrent() == 1.0f;
    float* oversampledChannels[maxChannels] {};

    for (int channel = 0; channel < numChannels; ++channel)
        oversampledChannels[channel] = oversampledBlock.getChannelPointer ((size_t) channel);

    for (int start = 0; start < numOversampled; start += chunkLength)
        processOversampledChunk (
            oversampledChannels, start, std::min (chunkLength, numOversampled - start), numChannels, fullyWet);

    oversampler->processSamplesDown (hostBlock);

    if (!fullyOn)
        applyFade (buffer, numSamples, numChannels, fadeTarget);
}

void PedalBase::filterInput (juce::AudioBuffer<float>& buffer, int numSamples, int numChannels) noexcept
{
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (numChannels - 1);

    // On a local copy the filter's state stays in registers; the buffer's stores could alias it.
    auto highPass = inputHighPass;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto filtered = highPass.process (StereoSample::load (left, right, i));
        filtered.storeLeft (left, i);

        if (numChannels > 1)
            filtered.storeRight (right, i);
    }
    inputHighPass = highPass;

    inputHighPass.flushTinyState();
}

// The chunk is read from the oversampled channels, run through the circuit and the output stage,
// and written back; until then the channels hold the dry signal that the mix needs.
void PedalBase::processOversampledChunk (
    float* const* channels, int start, int numSamples, int numChannels, bool fullyWet) noexcept
{
    auto* left = channels[0] + start;
    auto* right = channels[numChannels - 1] + start;

    loadChunk (left, right, chunk.data(), numSamples);

    processOversampled (chunk.data(), numSamples);

    // Once level and mix sit on their targets, every step would hand back the target and leave
    // the glide where it is; skipping the steps saves two double-precision updates per sample.
    // (A value that only rounds to its target is within a step's landing distance of it, so the
    // step would land it there, as setCurrent does; for targets below 100 at least.)
    const auto settled = levelSmoothing.getCurrent() == levelTarget && std::abs (levelTarget) < 100.0f
                         && mixSmoothing.getCurrent() == mixTarget;

    if (settled)
    {
        levelSmoothing.setCurrent (levelTarget);
        mixSmoothing.setCurrent (mixTarget);
    }

    blockLevelAndLimit (dcBlocker, levelSmoothing, levelTarget, settled, chunk.data(), numSamples);

    // Fully wet, the mix glide is within a float's rounding of 1, and the first step would land
    // it there. Otherwise the wet signal is mixed with the dry one the channels still hold, the
    // glide on a local copy, which stays in a register (see blockLevelAndLimit).
    const auto stereo = numChannels > 1;

    if (fullyWet)
    {
        mixSmoothing.setCurrent (mixTarget);
        storeChunk (chunk.data(), left, right, numSamples, stereo);
    }
    else if (settled)
    {
        storeMixedChunk (chunk.data(), left, right, numSamples, stereo, mixTarget);
    }
    else
    {
        auto* samples = chunk.data();
        auto mix = mixSmoothing;
        for (int i = 0; i < numSamples; ++i)
        {
            const auto wet = mix.step (mixTarget);
            samples[i] = samples[i] * wet + (1.0f - wet) * StereoSample::load (left, right, i);
        }
        mixSmoothing = mix;
        storeChunk (samples, left, right, numSamples, stereo);
    }

    dcBlocker.flushTinyState();
}

void PedalBase::applyFade (juce::AudioBuffer<float>& buffer, int numSamples, int numChannels, float fadeTarget)
{
    float* channels[maxChannels] {};
    const float* dry[maxChannels] {};

    for (int channel = 0; channel < numChannels; ++channel)
    {
        channels[channel] = buffer.getWritePointer (channel);
        dry[channel] = dryBuffer.getReadPointer (channel);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto gain = fade.step (fadeTarget);

        for (int channel = 0; channel < numChannels; ++channel)
            channels[channel][i] = (1.0f - gain) * dry[channel][i] + gain * channels[channel][i];
    }
}
} // namespace morvak::dsp
