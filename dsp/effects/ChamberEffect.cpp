#include "dsp/effects/ChamberEffect.h"

#include "dsp/blocks/FlushTinyLanes.h"
#include "dsp/blocks/GlideRun.h"

#include <algorithm>
#include <cmath>

namespace morvak::dsp
{

namespace
{
constexpr double twoPi = 6.283185307179586;

struct ChamberType
{
    float sizeScale;
    float decayScale;
    float damping;
    float preDelayMs;
};

// Room, Plate, Hall, Spring.
constexpr std::array<ChamberType, 4> chamberTypes { {
    { 0.45f, 0.45f, 5.0f, 0.5f },
    { 0.75f, 0.85f, 12.0f, 0.5f },
    { 1.0f, 1.0f, 7.7f, 10.0f },
    { 0.35f, 0.6f, 4.0f, 0.5f },
} };

// Line and diffuser delays in seconds at size 1.
constexpr std::array<double, ChamberEffect::lineCount> baseLineSeconds { 0.0317, 0.0379, 0.0433, 0.0509,
                                                                         0.0593, 0.0671, 0.0797, 0.0973 };
constexpr std::array<double, ChamberEffect::diffuserCount> baseDiffuserSeconds { 0.00471, 0.00637, 0.00913, 0.01271 };

// The samples the input side, the lines and the output side run at a time, one after the other.
constexpr int runLength = 64;

constexpr float diffuserGain = 0.62f;

// An allpass diffuser's line, length, delay and write index, held in locals while a piece runs.
struct DiffuserCursor
{
    float* line;
    int size;
    int delay;
    int write;
};

float diffuse (DiffuserCursor& diffuser, float input) noexcept
{
    int read = diffuser.write - diffuser.delay;
    if (read < 0)
        read += diffuser.size;

    const float delayed = diffuser.line[read];
    const float v = flushTiny (input + diffuserGain * delayed);
    diffuser.line[diffuser.write] = v;
    diffuser.write = diffuser.write + 1 < diffuser.size ? diffuser.write + 1 : 0;
    return delayed - diffuserGain * v;
}

// A run of samples through one diffuser, in place. Four samples at a time read four delayed
// values that were all written before the first of them when the delay is at least four; then
// the four lanes do what four calls of diffuse would. A group whose read or write would cross
// the line's end goes sample by sample.
void diffuseRun (DiffuserCursor& diffuser, float* samples, int count) noexcept
{
    int n = 0;
#if defined(__x86_64__)
    if (diffuser.delay >= 4)
    {
        const __m128 gain = _mm_set1_ps (diffuserGain);
        for (; n + 4 <= count; n += 4)
        {
            int read = diffuser.write - diffuser.delay;
            if (read < 0)
                read += diffuser.size;

            if (read + 4 > diffuser.size || diffuser.write + 4 > diffuser.size)
            {
                for (int i = n; i < n + 4; ++i)
                    samples[i] = diffuse (diffuser, samples[i]);
                continue;
            }

            const __m128 delayed = _mm_loadu_ps (diffuser.line + read);
            const __m128 sum = _mm_add_ps (_mm_loadu_ps (samples + n), _mm_mul_ps (gain, delayed));
            const __m128 v = flushTinyLanes (sum);
            _mm_storeu_ps (diffuser.line + diffuser.write, v);
            _mm_storeu_ps (samples + n, _mm_sub_ps (delayed, _mm_mul_ps (gain, v)));
            diffuser.write = diffuser.write + 4 < diffuser.size ? diffuser.write + 4 : 0;
        }
    }
#endif
    for (; n < count; ++n)
        samples[n] = diffuse (diffuser, samples[n]);
}
} // namespace

ChamberEffect::ChamberEffect() = default;

void ChamberEffect::prepare (double newSampleRate, int newBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = std::max (newBlockSize, 1);
    const double fs = sampleRate;

    network.prepare (8 + static_cast<int> (0.25 * fs));

    for (int j = 0; j < diffuserCount; ++j)
    {
        diffuserSize[static_cast<size_t> (j)] = 4 + static_cast<int> (0.03 * fs);
        diffusers[static_cast<size_t> (j)].assign (static_cast<size_t> (diffuserSize[static_cast<size_t> (j)]), 0.0f);
        diffuserWrite[static_cast<size_t> (j)] = 0;
    }

    preDelay.assign (static_cast<size_t> (static_cast<int> (0.12 * fs) + 4), 0.0f);
    preDelayWrite = 0;

    inputHighPass.setCoefficients (BiquadCoefficients::highPass (100.0f, 0.7071f, fs));
    shimmerHighPass.setCoefficients (BiquadCoefficients::highPass (180.0f, 0.7071f, fs));
    shimmerLowPass.setCoefficients (BiquadCoefficients::lowPass (9000.0f, 0.7071f, fs));

    outputStage.prepare (fs);

    shimmerBuffer.assign (static_cast<size_t> (blockSize), 0.0f);
    shimmerRingSize = 4 * blockSize + static_cast<int> (0.6 * fs) + 16;
    shimmerRing.assign (static_cast<size_t> (shimmerRingSize), 0.0f);
    shimmerShifter.setSemitones (12);
    shimmerShifter.prepare (fs, blockSize, 1);

    blend.setCoefficient (Smoother<float>::coefficientFor (0.015, fs));
    width.setCoefficient (Smoother<float>::coefficientFor (0.020, fs));
    shimmerAmount.setCoefficient (Smoother<float>::coefficientFor (0.030, fs));
    fade.setCoefficient (Smoother<float>::coefficientFor (0.008, fs));

    lastTone = -1.0f;
    setType (1);
    updateDecay();
    setTone (0.5f);
    reset();
}

void ChamberEffect::setType (int newType)
{
    type = newType;
    if (newType >= 0 && newType < static_cast<int> (chamberTypes.size()))
    {
        const auto& row = chamberTypes[static_cast<size_t> (newType)];
        sizeScale = row.sizeScale;
        decayScale = row.decayScale;
        damping = row.damping;
        preDelayMs = row.preDelayMs;
    }

    const double fs = sampleRate;
    for (int i = 0; i < lineCount; ++i)
    {
        const int delay = static_cast<int> (fs * baseLineSeconds[static_cast<size_t> (i)] * sizeScale);
        network.setDelay (i, delay < 8 ? 8 : std::min (network.getLength() - static_cast<int> (0.001 * fs) - 8, delay));
    }

    for (int j = 0; j < diffuserCount; ++j)
    {
        const int delay =
            static_cast<int> (fs * baseDiffuserSeconds[static_cast<size_t> (j)] * (0.4 * sizeScale + 0.6));
        diffuserDelay[static_cast<size_t> (j)] =
            delay <= 0 ? 1 : std::min (diffuserSize[static_cast<size_t> (j)] - 2, delay);
    }

    outputGain = 0.353f;
    updateDecay();
}

void ChamberEffect::chooseType (int newType)
{
    if (newType != type)
        setType (newType);
}

void ChamberEffect::setDecay (float decay)
{
    const float k = decayScale;
    if (!decayKnobInputs.isUnchanged (0, { decay, k }))
    {
        const float g = std::pow (40.0f, std::clamp (decay, 0.0f, 1.0f));
        decayKnobSeconds = (g * 0.000625f * k + 0.25f) * g * k;
    }
    setDecaySeconds (decayKnobSeconds);
}

void ChamberEffect::setDecaySeconds (float seconds)
{
    if (std::abs (seconds - decayTime) > 1e-4f)
    {
        decayTime = seconds;
        updateDecay();
    }
}

void ChamberEffect::setBlend (float blendKnob) noexcept
{
    blendTarget = std::min (1.0f, 1.3333334f * std::clamp (blendKnob, 0.0f, 1.0f));
}

void ChamberEffect::setShimmer (bool shouldShimmer)
{
    const float shimmer = shouldShimmer ? 1.0f : 0.0f;
    if (shimmer != shimmerTarget)
    {
        shimmerTarget = shimmer;
        updateDecay();
    }
}

void ChamberEffect::setStereo (bool shouldBeStereo) noexcept
{
    widthTarget = shouldBeStereo ? 1.0f : 0.0f;
    if (!widthInitialised)
    {
        width.setCurrent (widthTarget);
        widthInitialised = true;
    }
}

void ChamberEffect::updateDecay()
{
    const double fs = sampleRate;
    const double t = std::max (0.05, static_cast<double> (decayTime) * (shimmerTarget > 0.5f ? 1.45 : 1.0));
    const double d = std::max (static_cast<double> (damping), 0.1);
    const double highDecay = t / (t / d + 1.0);
    const double g = 1.0 / highDecay - 1.0 / t;
    const double c = std::cos (twoPi * std::min (0.4 * fs, 8000.0) / fs);

    for (int i = 0; i < lineCount; ++i)
    {
        const double length = network.getDelay (i);
        const auto gain = static_cast<float> (std::pow (10.0, -3.0 * length / (t * fs)));

        // The damping pole gives the line's one-pole the extra high-frequency loss (power
        // gain l at the reference frequency) that shortens the decay there to highDecay.
        const double l = std::pow (10.0, -6.0 * length * g / fs);
        const double m = 1.0 - l;
        float pole = 0.0f;
        if (m > 1.0e-9)
        {
            const double u = 1.0 - c * l;
            const double p = (u - std::sqrt (std::max (u * u - m * m, 0.0))) / m;
            pole = p < 0.0 ? 0.0f : static_cast<float> (std::min (p, 0.99));
        }
        network.setDecay (i, gain, pole);
    }
}

void ChamberEffect::setTone (float tone)
{
    if (std::abs (tone - lastTone) < 1.0e-4f)
        return;

    lastTone = tone;
    const auto frequency =
        static_cast<float> (std::min (0.45 * sampleRate, 1000.0 + 9000.0 * static_cast<double> (tone)));
    const auto coefficients = BiquadCoefficients::lowPass (frequency, 0.7071f, sampleRate);
    outputStage.setTone (coefficients);
}

void ChamberEffect::reset()
{
    network.clear();

    for (int j = 0; j < diffuserCount; ++j)
    {
        std::fill (diffusers[static_cast<size_t> (j)].begin(), diffusers[static_cast<size_t> (j)].end(), 0.0f);
        diffuserWrite[static_cast<size_t> (j)] = 0;
    }

    std::fill (preDelay.begin(), preDelay.end(), 0.0f);
    preDelayWrite = 0;

    inputHighPass.reset();
    outputStage.reset();

    resetShimmer();
    shimmerAmount.setCurrent (shimmerTarget);
    blend.setCurrent (0.0f);
    widthInitialised = false;
    fade.setCurrent (0.0f);
    lfoPhase = 0.0;
}

void ChamberEffect::resetShimmer()
{
    std::fill (shimmerRing.begin(), shimmerRing.end(), 0.0f);

    if (shimmerRingSize > 0)
    {
        // The loop delay counts from the shimmer's write into the ring to its return to the
        // diffusers: the sub-block it waits in, plus the set delay, less the shifter's latency
        // and the head start its read head has once reset.
        const double fs = sampleRate;
        const int latency = shimmerShifter.isPrepared()
                                ? shimmerShifter.getLatencySamples() - static_cast<int> (std::round (0.005833 * fs))
                                : 0;
        const int n = static_cast<int> (shimmerDelaySeconds * fs) + blockSize - latency;
        const int delay = n < blockSize ? blockSize : std::min (shimmerRingSize - 2 * blockSize, n);

        shimmerRingRead = 0;
        shimmerRingWrite = delay % shimmerRingSize;
        shimmerRingCount = delay;
    }

    shimmerShifter.reset();
    shimmerHighPass.reset();
    shimmerLowPass.reset();
}

void ChamberEffect::setShimmerRunning (bool running)
{
    if (running == shimmerRunning)
        return;

    resetShimmer();
    shimmerRunning = running;
}

void ChamberEffect::runShimmerBlock (int count) noexcept
{
    float* samples = shimmerBuffer.data();
    for (int i = 0; i < count; ++i)
        samples[i] = shimmerLowPass.process (shimmerHighPass.process (samples[i]));

    if (shimmerShifter.isPrepared())
        shimmerShifter.processSingleChannel (samples, count);
    else
        std::fill (samples, samples + count, 0.0f);

    // A full ring drops the newest samples.
    for (int i = 0; i < count && shimmerRingCount < shimmerRingSize; ++i)
    {
        shimmerRing[static_cast<size_t> (shimmerRingWrite)] = flushTiny (std::tanh (samples[i]));
        shimmerRingWrite = shimmerRingWrite + 1 < shimmerRingSize ? shimmerRingWrite + 1 : 0;
        ++shimmerRingCount;
    }
}

void ChamberEffect::process (juce::AudioBuffer<float>& buffer)
{
    const float fadeTarget = enabled ? 1.0f : 0.0f;
    if (!enabled && fade.getCurrent() <= 1.0e-5f)
    {
        // Faded out: nothing runs, the network keeps its content, and a running shimmer loop is
        // cleared and stopped once, so that it restarts from silence.
        setShimmerRunning (false);
        return;
    }

    // Without prepare there are no lines to run.
    if (preDelay.empty() || shimmerBuffer.empty())
        return;

    const int numChannels = std::min (buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();
    if (numChannels < 1)
        return;

    const double fs = sampleRate;
    const int preDelayLength =
        std::clamp (static_cast<int> (preDelayMs * fs * 0.001), 1, static_cast<int> (preDelay.size()) - 2);

    setShimmerRunning (!(shimmerTarget <= 0.5f && shimmerAmount.getCurrent() <= 1.0e-4f));

    float* out0 = buffer.getWritePointer (0);
    float* out1 = numChannels == 2 ? buffer.getWritePointer (1) : nullptr;
    const float widthGoal = numChannels == 2 ? widthTarget : 0.0f;
    const double lfoStep = twoPi * 0.7 / fs;
    const double modulationDepth = 0.0006 * fs;
    const int preDelaySize = static_cast<int> (preDelay.size());
    lineModulation.start (lfoPhase, lfoStep);

    // The glides and filters run on local copies, which stay in registers: the lines' stores
    // could otherwise alias the members, and each sample would wait on its state's round trip.
    auto localBlend = blend;
    auto localFade = fade;
    auto localWidth = width;
    auto localShimmerAmount = shimmerAmount;
    auto localInputHighPass = inputHighPass;
    std::array<DiffuserCursor, diffuserCount> cursors {};
    for (size_t j = 0; j < cursors.size(); ++j)
        cursors[j] = { diffusers[j].data(), diffuserSize[j], diffuserDelay[j], diffuserWrite[j] };

    // Each run goes through the input side (pre-delay and shimmer return, then each diffuser
    // over the whole run: a diffuser reads only samples it wrote before, so it may run ahead of
    // the next), then the eight lines, then the output filters, then the mix: the lines take the
    // run in one call, in their wide form where the processor has one, and the output filters
    // run both channels together.
    std::array<float, runLength> diffused;
    std::array<double, runLength> firstOffset;
    std::array<double, runLength> secondOffset;
    std::array<float, runLength> left;
    std::array<float, runLength> right;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int count = std::min (blockSize, numSamples - start);

        for (int runStart = 0; runStart < count; runStart += runLength)
        {
            const int runCount = std::min (runLength, count - runStart);
            GlideRun shimmerGlide (localShimmerAmount, shimmerTarget);
            GlideRun blendGlide (localBlend, blendTarget);
            GlideRun fadeGlide (localFade, fadeTarget);
            GlideRun widthGlide (localWidth, widthGoal);

            for (int r = 0; r < runCount; ++r)
            {
                const int i = start + runStart + r;
                const float shimmerNow = shimmerGlide.step();
                const float x0 = out0[i];
                const float x1 = out1 != nullptr ? out1[i] : x0;
                const float h = localInputHighPass.process ((x0 + x1) * 0.5f);

                int preDelayRead = preDelayWrite - preDelayLength;
                if (preDelayRead < 0)
                    preDelayRead += preDelaySize;
                const float p = preDelay[static_cast<size_t> (preDelayRead)];
                preDelay[static_cast<size_t> (preDelayWrite)] = flushTiny (h);
                preDelayWrite = preDelayWrite + 1 < preDelaySize ? preDelayWrite + 1 : 0;

                float k = 0.0f;
                if (shimmerRunning && shimmerRingCount >= 1)
                {
                    k = shimmerRing[static_cast<size_t> (shimmerRingRead)] * shimmerFeedback * shimmerNow;
                    shimmerRingRead = shimmerRingRead + 1 < shimmerRingSize ? shimmerRingRead + 1 : 0;
                    --shimmerRingCount;
                }

                diffused[static_cast<size_t> (r)] = p + k;

                lineModulation.advance (lfoPhase);
                firstOffset[static_cast<size_t> (r)] = lineModulation.first() * modulationDepth;
                secondOffset[static_cast<size_t> (r)] = lineModulation.second() * modulationDepth;
            }

            for (auto& cursor : cursors)
                diffuseRun (cursor, diffused.data(), runCount);
            network.run (
                { diffused.data(), firstOffset.data(), secondOffset.data(), left.data(), right.data(), runCount });
            if (shimmerRunning)
                for (int r = 0; r < runCount; ++r)
                    shimmerBuffer[static_cast<size_t> (runStart + r)] =
                        (left[static_cast<size_t> (r)] + right[static_cast<size_t> (r)]) * 0.5f;
            outputStage.run (left.data(), right.data(), runCount, outputGain);

            for (int r = 0; r < runCount; ++r)
            {
                const int i = start + runStart + r;
                const auto ri = static_cast<size_t> (r);
                const float blendNow = blendGlide.step();
                const float fadeNow = fadeGlide.step();
                const float widthNow = widthGlide.step();
                const float x0 = out0[i];
                const float x1 = out1 != nullptr ? out1[i] : x0;
                const std::array<float, 2> wet { left[ri], right[ri] };
                const float mid = (wet[0] + wet[1]) * 0.5f;
                const float wetLeft = mid + widthNow * (wet[0] - mid);
                const float wetRight = mid + widthNow * (wet[1] - mid);

                out0[i] = fadeNow * (blendNow * wetLeft + x0) + (1.0f - fadeNow) * x0;
                if (out1 != nullptr)
                    out1[i] = fadeNow * (blendNow * wetRight + x1) + (1.0f - fadeNow) * x1;
            }
        }

        if (shimmerRunning)
            runShimmerBlock (count);
    }

    blend = localBlend;
    fade = localFade;
    width = localWidth;
    shimmerAmount = localShimmerAmount;
    inputHighPass = localInputHighPass;
    for (size_t j = 0; j < cursors.size(); ++j)
        diffuserWrite[j] = cursors[j].write;
}

} // namespace morvak::dsp
