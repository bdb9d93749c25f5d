#include "dsp/pedals/blocks/HalfBandOversampler.h"

#include <algorithm>

#if defined(__SSE2__) || defined(_M_X64)
 #define MORVAK_HALF_BAND_SSE2 1
 #include <emmintrin.h>
#else
 #define MORVAK_HALF_BAND_SSE2 0
#endif

namespace morvak::dsp
{
namespace
{
// One allpass of a cascade, in the framework's order of operations: out = a * in + v, then
// v = in - a * out.
inline float allpass (float coefficient, float& state, float input) noexcept
{
    const auto output = coefficient * input + state;
    state = input - coefficient * output;
    return output;
}

// Portable kernels, one channel at a time, for any cascade lengths.
void upsampleScalar (float (&coefficients)[4][4], float (&states)[4][4], int numDirect, int numDelayed,
                     const float* input, float* output, std::size_t numSamples, int channel) noexcept
{
    const auto directLane = 2 * channel;
    const auto delayedLane = directLane + 1;

    for (std::size_t i = 0; i < numSamples; ++i)
    {
        auto direct = input[i];

        for (int k = 0; k < numDirect; ++k)
            direct = allpass (coefficients[k][directLane], states[k][directLane], direct);

        auto delayed = input[i];

        for (int k = 0; k < numDelayed; ++k)
            delayed = allpass (coefficients[k][delayedLane], states[k][delayedLane], delayed);

        output[2 * i] = direct;
        output[2 * i + 1] = delayed;
    }
}

float downsampleScalar (float (&coefficients)[4][4], float (&states)[4][4], int numDirect, int numDelayed,
                        float delay, const float* input, float* output, std::size_t numSamples, int channel) noexcept
{
    const auto directLane = 2 * channel;
    const auto delayedLane = directLane + 1;

    for (std::size_t i = 0; i < numSamples; ++i)
    {
        auto direct = input[2 * i];

        for (int k = 0; k < numDirect; ++k)
            direct = allpass (coefficients[k][directLane], states[k][directLane], direct);

        auto delayed = input[2 * i + 1];

        for (int k = 0; k < numDelayed; ++k)
            delayed = allpass (coefficients[k][delayedLane], states[k][delayedLane], delayed);

        output[i] = (delay + direct) * 0.5f;
        delay = delayed;
    }

    return delay;
}

// The framework clears every state of a stage within 1e-8 of zero after each block (when its
// snap-to-zero option is on, as it is by default), so that silence ends in exact zeros rather
// than subnormals. Doing the same at the same moments keeps the outputs identical.
void snapStatesToZero (float (&states)[4][4]) noexcept
{
    for (auto& allpassStates : states)
        for (auto& state : allpassStates)
            juce::dsp::util::snapToZero (state);
}

#if MORVAK_HALF_BAND_SSE2
// All four lanes through one cascade. A delayed branch one allpass shorter passes its input
// through the last allpass unchanged (its lanes' result is discarded); the recurrences never
// depend on that choice.
template <int NumDirect, int NumDelayed>
inline __m128 cascade (const __m128 (&coefficients)[NumDirect], __m128 (&states)[NumDirect], __m128 x) noexcept
{
    static_assert (NumDelayed == NumDirect || NumDelayed == NumDirect - 1, "delayed branch too short");

    for (int k = 0; k < NumDirect; ++k)
    {
        const auto y = _mm_add_ps (_mm_mul_ps (coefficients[k], x), states[k]);
        states[k] = _mm_sub_ps (x, _mm_mul_ps (coefficients[k], y));

        if (k < NumDelayed)
        {
            x = y;
        }
        else
        {
            const auto directLanes = _mm_castsi128_ps (_mm_set_epi32 (0, -1, 0, -1));
            x = _mm_or_ps (_mm_and_ps (directLanes, y), _mm_andnot_ps (directLanes, x));
        }
    }

    return x;
}

inline __m128 snapToZero (__m128 x) noexcept
{
   #if JUCE_DSP_ENABLE_SNAP_TO_ZERO
    // |x| > 1e-8 is false for NaN too, as in the framework's test.
    const auto magnitude = _mm_andnot_ps (_mm_set1_ps (-0.0f), x);
    return _mm_and_ps (x, _mm_cmpgt_ps (magnitude, _mm_set1_ps (1.0e-8f)));
   #else
    return x;
   #endif
}

template <int NumDirect>
struct VectorStates
{
    __m128 coefficients[NumDirect];
    __m128 states[NumDirect];
    __m128 initial[NumDirect];

    VectorStates (const float (&coefficientArray)[4][4], const float (&stateArray)[4][4]) noexcept
    {
        for (int k = 0; k < NumDirect; ++k)
        {
            coefficients[k] = _mm_load_ps (coefficientArray[k]);
            states[k] = _mm_load_ps (stateArray[k]);
            initial[k] = states[k];
        }
    }

    // A mono block leaves the right channel's lanes as they were.
    void store (float (&stateArray)[4][4], bool stereo) const noexcept
    {
        for (int k = 0; k < NumDirect; ++k)
        {
            const auto updated = stereo ? states[k] : _mm_shuffle_ps (states[k], initial[k], _MM_SHUFFLE (3, 2, 1, 0));
            _mm_store_ps (stateArray[k], snapToZero (updated));
        }
    }
};
#endif
} // namespace

void HalfBandOversampler::PolyphaseFilter::clear() noexcept
{
    for (auto& allpassStates : states)
        std::fill (std::begin (allpassStates), std::end (allpassStates), 0.0f);

    std::fill (std::begin (delayed), std::end (delayed), 0.0f);
}

namespace
{
template <typename Filter>
void upsamplePortable (Filter& filter, const float* inLeft, const float* inRight,
                       float* outLeft, float* outRight, std::size_t numSamples, bool stereo) noexcept
{
    upsampleScalar (filter.coefficients, filter.states, filter.numDirect, filter.numDelayed, inLeft, outLeft, numSamples, 0);

    if (stereo)
        upsampleScalar (filter.coefficients, filter.states, filter.numDirect, filter.numDelayed, inRight, outRight, numSamples, 1);

    snapStatesToZero (filter.states);
}

template <typename Filter>
void downsamplePortable (Filter& filter, const float* inLeft, const float* inRight,
                         float* outLeft, float* outRight, std::size_t numSamples, bool stereo) noexcept
{
    filter.delayed[0] = downsampleScalar (filter.coefficients, filter.states, filter.numDirect, filter.numDelayed,
                                          filter.delayed[0], inLeft, outLeft, numSamples, 0);

    if (stereo)
        filter.delayed[1] = downsampleScalar (filter.coefficients, filter.states, filter.numDirect, filter.numDelayed,
                                              filter.delayed[1], inRight, outRight, numSamples, 1);

    snapStatesToZero (filter.states);
}

#if MORVAK_HALF_BAND_SSE2
// Each host-side sample becomes [left, left, right, right]; the result [direct, delayed] of each
// channel is its next two oversampled samples. Right is stored first so that, when its pointers
// alias the left ones (mono), the left results are the ones that stay.
template <int NumDirect, int NumDelayed, typename Filter>
void upsampleVector (Filter& filter, const float* inLeft, const float* inRight,
                     float* outLeft, float* outRight, std::size_t numSamples, bool stereo) noexcept
{
    VectorStates<NumDirect> vectors (filter.coefficients, filter.states);

    for (std::size_t i = 0; i < numSamples; ++i)
    {
        auto x = _mm_unpacklo_ps (_mm_load_ss (inLeft + i), _mm_load_ss (inRight + i));
        x = cascade<NumDirect, NumDelayed> (vectors.coefficients, vectors.states, _mm_unpacklo_ps (x, x));
        _mm_storeh_pi (reinterpret_cast<__m64*> (outRight + 2 * i), x);
        _mm_storel_pi (reinterpret_cast<__m64*> (outLeft + 2 * i), x);
    }

    vectors.store (filter.states, stereo);
}

// Each pair of oversampled samples of both channels becomes [left even, left odd, right even,
// right odd]; a channel's output is half the sum of its direct result and the previous delayed
// result.
template <int NumDirect, int NumDelayed, typename Filter>
void downsampleVector (Filter& filter, const float* inLeft, const float* inRight,
                       float* outLeft, float* outRight, std::size_t numSamples, bool stereo) noexcept
{
    VectorStates<NumDirect> vectors (filter.coefficients, filter.states);
    const auto half = _mm_set1_ps (0.5f);
    auto previous = _mm_set_ps (filter.delayed[1], 0.0f, filter.delayed[0], 0.0f);

    for (std::size_t i = 0; i < numSamples; ++i)
    {
        auto x = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (inLeft + 2 * i));
        x = _mm_loadh_pi (x, reinterpret_cast<const __m64*> (inRight + 2 * i));
        const auto y = cascade<NumDirect, NumDelayed> (vectors.coefficients, vectors.states, x);
        const auto delay = _mm_shuffle_ps (previous, previous, _MM_SHUFFLE (3, 3, 1, 1));
        const auto output = _mm_mul_ps (_mm_add_ps (delay, y), half);
        _mm_store_ss (outRight + i, _mm_movehl_ps (output, output));
        _mm_store_ss (outLeft + i, output);
        previous = y;
    }

    alignas (16) float last[4];
    _mm_store_ps (last, previous);
    filter.delayed[0] = last[1];

    if (stereo)
        filter.delayed[1] = last[3];

    vectors.store (filter.states, stereo);
}
#endif

// The vector kernels are compiled for the cascade lengths the framework's maximum-quality designs
// give; any other length runs the portable kernels.
template <typename Kernel, typename Filter>
Kernel chooseKernel (const Filter& filter, bool up)
{
   #if MORVAK_HALF_BAND_SSE2
    const auto shape = filter.numDirect * 10 + filter.numDelayed;

    switch (shape)
    {
        case 43: return up ? &upsampleVector<4, 3, Filter> : &downsampleVector<4, 3, Filter>;
        case 33: return up ? &upsampleVector<3, 3, Filter> : &downsampleVector<3, 3, Filter>;
        case 32: return up ? &upsampleVector<3, 2, Filter> : &downsampleVector<3, 2, Filter>;
        case 22: return up ? &upsampleVector<2, 2, Filter> : &downsampleVector<2, 2, Filter>;
        case 21: return up ? &upsampleVector<2, 1, Filter> : &downsampleVector<2, 1, Filter>;
        default: break;
    }
   #endif

    return up ? &upsamplePortable<Filter> : &downsamplePortable<Filter>;
}
} // namespace

void HalfBandOversampler::design (PolyphaseFilter& filter, float normalisedTransitionWidth, float stopbandAmplitudedB)
{
    const auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (
        normalisedTransitionWidth, stopbandAmplitudedB);

    // The delayed path starts with the pure delay of one sample, which the polyphase split
    // provides; the allpasses after it form the delayed branch.
    filter.numDirect = std::min (structure.directPath.size(), maxAllpassesPerBranch);
    filter.numDelayed = std::min (structure.delayedPath.size() - 1, maxAllpassesPerBranch);
    jassert (filter.numDirect == structure.directPath.size() && filter.numDelayed == structure.delayedPath.size() - 1);

    for (int k = 0; k < filter.numDirect; ++k)
        for (int channel = 0; channel < maxChannels; ++channel)
            filter.coefficients[k][2 * channel] = structure.directPath.getObjectPointer (k)->coefficients[0];

    for (int k = 0; k < filter.numDelayed; ++k)
        for (int channel = 0; channel < maxChannels; ++channel)
            filter.coefficients[k][2 * channel + 1] = structure.delayedPath.getObjectPointer (k + 1)->coefficients[0];
}

HalfBandOversampler::HalfBandOversampler (int order)
{
    static_assert (maxAllpassesPerBranch == 4 && numLanes == 4, "the kernels take 4 x 4 arrays");
    jassert (order >= 1 && order <= maxOrder);
    numStages = juce::jlimit (1, maxOrder, order);

    // The framework's maximum-quality settings: the first stage, nearest the host rate, has half
    // the transition width; each later stage asks for 10 dB less stop-band rejection.
    for (int n = 0; n < numStages; ++n)
    {
        auto& stage = stages[(std::size_t) n];
        const auto widthScale = n == 0 ? 0.5f : 1.0f;
        design (stage.up, 0.10f * widthScale, -90.0f + 10.0f * (float) n);
        design (stage.down, 0.12f * widthScale, -75.0f + 10.0f * (float) n);
        stage.upKernel = chooseKernel<Kernel> (stage.up, true);
        stage.downKernel = chooseKernel<Kernel> (stage.down, false);
    }

    // The latency is a property of the designs alone; the framework's own figure for them is the
    // one to report, so it is taken from an instance that is never prepared.
    latency = juce::dsp::Oversampling<float> (1, (std::size_t) numStages,
                                              juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false)
                  .getLatencyInSamples();
}

void HalfBandOversampler::initProcessing (std::size_t maxSamplesBeforeOversampling)
{
    maxSamples = maxSamplesBeforeOversampling;

    for (int n = 0; n < numStages; ++n)
        for (auto& channel : stages[(std::size_t) n].buffer)
            channel.assign (maxSamples << (n + 1), 0.0f);

    for (int channel = 0; channel < maxChannels; ++channel)
        oversampledChannels[channel] = stages[(std::size_t) numStages - 1].buffer[(std::size_t) channel].data();

    reset();
}

void HalfBandOversampler::reset() noexcept
{
    for (auto& stage : stages)
    {
        stage.up.clear();
        stage.down.clear();

        for (auto& channel : stage.buffer)
            std::fill (channel.begin(), channel.end(), 0.0f);
    }
}

juce::dsp::AudioBlock<float> HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    const auto numChannels = std::min (input.getNumChannels(), (std::size_t) maxChannels);
    jassert (input.getNumChannels() <= (std::size_t) maxChannels && input.getNumSamples() <= maxSamples);
    const auto numSamples = std::min (input.getNumSamples(), maxSamples);

    if (numChannels == 0)
        return {};

    const auto stereo = numChannels == 2;
    const float* inLeft = input.getChannelPointer (0);
    const float* inRight = stereo ? input.getChannelPointer (1) : inLeft;

    for (int n = 0; n < numStages; ++n)
    {
        auto& stage = stages[(std::size_t) n];
        auto* outLeft = stage.buffer[0].data();
        auto* outRight = stereo ? stage.buffer[1].data() : outLeft;
        stage.upKernel (stage.up, inLeft, inRight, outLeft, outRight, numSamples << n, stereo);
        inLeft = outLeft;
        inRight = outRight;
    }

    return { oversampledChannels, numChannels, numSamples << numStages };
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto numChannels = std::min (output.getNumChannels(), (std::size_t) maxChannels);
    jassert (output.getNumChannels() <= (std::size_t) maxChannels && output.getNumSamples() <= maxSamples);
    const auto numSamples = std::min (output.getNumSamples(), maxSamples);

    if (numChannels == 0)
        return;

    const auto stereo = numChannels == 2;

    for (int n = numStages - 1; n >= 0; --n)
    {
        auto& stage = stages[(std::size_t) n];
        const float* inLeft = stage.buffer[0].data();
        const float* inRight = stereo ? stage.buffer[1].data() : inLeft;
        float* outLeft = n == 0 ? output.getChannelPointer (0) : stages[(std::size_t) n - 1].buffer[0].data();
        float* outRight = ! stereo ? outLeft
                                   : n == 0 ? output.getChannelPointer (1) : stages[(std::size_t) n - 1].buffer[1].data();
        stage.downKernel (stage.down, inLeft, inRight, outLeft, outRight, numSamples << n, stereo);
    }
}
} // namespace morvak::dsp
