#include "dsp/blocks/HalfBandOversampler.h"

#include <algorithm>
#include <tuple>
#include <type_traits>
#include <utility>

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

template <typename Filter>
inline float cascadeLane (Filter& filter, int numAllpasses, int lane, float x) noexcept
{
    for (int k = 0; k < numAllpasses; ++k)
        x = allpass (filter.coefficients[k][lane], filter.states[k][lane], x);

    return x;
}

// The framework clears every state of a stage within 1e-8 of zero after each block (when its
// snap-to-zero option is on, as it is by default), so that silence ends in exact zeros rather
// than subnormals. Doing the same at the same moments keeps the outputs identical.
template <typename Filters>
void snapStatesToZero (Filters& filters, int numStages) noexcept
{
    for (int n = 0; n < numStages; ++n)
        for (auto& allpassStates : filters[(std::size_t) n].states)
            for (auto& state : allpassStates)
                juce::dsp::util::snapToZero (state);
}

// Portable kernels for any cascade lengths, one channel at a time: each sample of stage n
// becomes two samples of stage n + 1 going up, each two samples of stage n + 1 one sample of
// stage n going down, in the same order as stage-by-stage processing.
template <typename Filters>
void upsampleChannel (
    Filters& filters, int numStages, int stage, float x, float* output, std::size_t index, int channel) noexcept
{
    auto& filter = filters[(std::size_t) stage];
    const auto direct = cascadeLane (filter, filter.numDirect, 2 * channel, x);
    const auto delayed = cascadeLane (filter, filter.numDelayed, 2 * channel + 1, x);

    if (stage + 1 == numStages)
    {
        output[2 * index] = direct;
        output[2 * index + 1] = delayed;
    }
    else
    {
        upsampleChannel (filters, numStages, stage + 1, direct, output, 2 * index, channel);
        upsampleChannel (filters, numStages, stage + 1, delayed, output, 2 * index + 1, channel);
    }
}

template <typename Filters>
float downsampleChannel (
    Filters& filters, int numStages, int stage, const float* input, std::size_t index, int channel) noexcept
{
    float even, odd;

    if (stage + 1 == numStages)
    {
        even = input[2 * index];
        odd = input[2 * index + 1];
    }
    else
    {
        even = downsampleChannel (filters, numStages, stage + 1, input, 2 * index, channel);
        odd = downsampleChannel (filters, numStages, stage + 1, input, 2 * index + 1, channel);
    }

    auto& filter = filters[(std::size_t) stage];
    const auto direct = cascadeLane (filter, filter.numDirect, 2 * channel, even);
    const auto output = (filter.delayed[channel] + direct) * 0.5f;
    filter.delayed[channel] = cascadeLane (filter, filter.numDelayed, 2 * channel + 1, odd);
    return output;
}

template <typename Filters>
void upsamplePortable (Filters& filters,
                       int numStages,
                       const float* inLeft,
                       const float* inRight,
                       float* outLeft,
                       float* outRight,
                       std::size_t numSamples,
                       bool stereo) noexcept
{
    for (int channel = 0; channel < (stereo ? 2 : 1); ++channel)
        for (std::size_t i = 0; i < numSamples; ++i)
            upsampleChannel (filters,
                             numStages,
                             0,
                             (channel == 0 ? inLeft : inRight)[i],
                             channel == 0 ? outLeft : outRight,
                             i,
                             channel);

    snapStatesToZero (filters, numStages);
}

template <typename Filters>
void downsamplePortable (Filters& filters,
                         int numStages,
                         const float* inLeft,
                         const float* inRight,
                         float* outLeft,
                         float* outRight,
                         std::size_t numSamples,
                         bool stereo) noexcept
{
    for (int channel = 0; channel < (stereo ? 2 : 1); ++channel)
        for (std::size_t i = 0; i < numSamples; ++i)
            (channel == 0 ? outLeft : outRight)[i] =
                downsampleChannel (filters, numStages, 0, channel == 0 ? inLeft : inRight, i, channel);

    snapStatesToZero (filters, numStages);
}

// No stages: the oversampled signal is the host-rate signal, copied as the framework's dummy stage
// copies it.
template <typename Filters>
void copyThrough (Filters&,
                  int,
                  const float* inLeft,
                  const float* inRight,
                  float* outLeft,
                  float* outRight,
                  std::size_t numSamples,
                  bool stereo) noexcept
{
    std::copy (inLeft, inLeft + numSamples, outLeft);

    if (stereo)
        std::copy (inRight, inRight + numSamples, outRight);
}

#if MORVAK_HALF_BAND_SSE2
template <int NumDirect, int NumDelayed>
struct Shape
{
    static_assert (NumDelayed == NumDirect || NumDelayed == NumDirect - 1, "delayed branch too short");
    static constexpr int numDirect = NumDirect;
    static constexpr int numDelayed = NumDelayed;
};

// Calls body with std::integral_constant<int, 0> to <int, Count - 1>: the loops over a cascade are
// unrolled in the source, so that every state is a named register rather than an array in memory.
template <typename Body, std::size_t... K>
forcedinline void unrolled (Body& body, std::index_sequence<K...>) noexcept
{
    (body (std::integral_constant<int, (int) K> {}), ...);
}

template <int Count, typename Body>
forcedinline void unrolled (Body&& body) noexcept
{
    unrolled (body, std::make_index_sequence<(std::size_t) Count> {});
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

// One filter's coefficients and states in registers for a block.
template <typename FilterShape>
struct VectorFilter
{
    static constexpr int numAllpasses = FilterShape::numDirect;

    __m128 coefficients[numAllpasses];
    __m128 states[numAllpasses];
    __m128 initialStates[numAllpasses];
    // The down-sampler's previous cascade output; its delayed lanes are the delayed samples.
    __m128 previous;

    template <typename Filter>
    explicit VectorFilter (const Filter& filter) noexcept
        : previous (_mm_set_ps (filter.delayed[1], 0.0f, filter.delayed[0], 0.0f))
    {
        unrolled<numAllpasses> (
            [&] (auto k)
            {
                coefficients[k] = _mm_load_ps (filter.coefficients[k]);
                states[k] = _mm_load_ps (filter.states[k]);
                initialStates[k] = states[k];
            });
    }

    // A mono block leaves the right channel's lanes as they were.
    template <typename Filter>
    void store (Filter& filter, bool stereo) const noexcept
    {
        unrolled<numAllpasses> (
            [&] (auto k)
            {
                const auto updated =
                    stereo ? states[k] : _mm_shuffle_ps (states[k], initialStates[k], _MM_SHUFFLE (3, 2, 1, 0));
                _mm_store_ps (filter.states[k], snapToZero (updated));
            });

        alignas (16) float last[4];
        _mm_store_ps (last, previous);
        filter.delayed[0] = last[1];

        if (stereo)
            filter.delayed[1] = last[3];
    }

    // All four lanes through the cascade. When the delayed branch is one allpass shorter, its lanes
    // keep their input past the last allpass: what that allpass computes there (with a zero
    // coefficient) is discarded, and those states are never used.
    forcedinline __m128 process (__m128 x) noexcept
    {
        unrolled<numAllpasses> (
            [&] (auto k)
            {
                const auto y = _mm_add_ps (_mm_mul_ps (coefficients[k], x), states[k]);
                states[k] = _mm_sub_ps (x, _mm_mul_ps (coefficients[k], y));

                if constexpr (decltype (k)::value < FilterShape::numDelayed)
                {
                    x = y;
                }
                else
                {
                    const auto directLanes = _mm_castsi128_ps (_mm_set_epi32 (0, -1, 0, -1));
                    x = _mm_or_ps (_mm_and_ps (directLanes, y), _mm_andnot_ps (directLanes, x));
                }
            });

        return x;
    }
};

template <typename... Shapes>
struct VectorChain
{
    static constexpr std::size_t numStages = sizeof...(Shapes);

    std::tuple<VectorFilter<Shapes>...> filters;

    template <typename Filters, std::size_t... Stage>
    VectorChain (const Filters& source, std::index_sequence<Stage...>) noexcept
        : filters (VectorFilter<Shapes> (source[Stage])...)
    {
    }

    template <typename Filters>
    explicit VectorChain (const Filters& source) noexcept : VectorChain (source, std::index_sequence_for<Shapes...>())
    {
    }

    template <typename Filters, std::size_t... Stage>
    void store (Filters& destination, bool stereo, std::index_sequence<Stage...>) const noexcept
    {
        (std::get<Stage> (filters).store (destination[Stage], stereo), ...);
    }

    template <typename Filters>
    void store (Filters& destination, bool stereo) const noexcept
    {
        store (destination, stereo, std::index_sequence_for<Shapes...>());
    }

    // x = [left, left, right, right] at stage Stage's lower rate; its result [direct, delayed]
    // per channel is the next two samples at the higher rate. Right is stored first so that,
    // when its pointers alias the left ones (mono), the left results are the ones that stay.
    template <std::size_t Stage>
    forcedinline void up (__m128 x, float* outLeft, float* outRight, std::size_t index) noexcept
    {
        const auto y = std::get<Stage> (filters).process (x);

        if constexpr (Stage + 1 == numStages)
        {
            _mm_storeh_pi (reinterpret_cast<__m64*> (outRight + 2 * index), y);
            _mm_storel_pi (reinterpret_cast<__m64*> (outLeft + 2 * index), y);
        }
        else
        {
            up<Stage + 1> (_mm_shuffle_ps (y, y, _MM_SHUFFLE (2, 2, 0, 0)), outLeft, outRight, 2 * index);
            up<Stage + 1> (_mm_shuffle_ps (y, y, _MM_SHUFFLE (3, 3, 1, 1)), outLeft, outRight, 2 * index + 1);
        }
    }

    // Sample index of stage Stage's lower rate, left in lane 0 and right in lane 2: half the sum
    // of the direct result for the even sample of the higher rate and the previous delayed result.
    template <std::size_t Stage>
    forcedinline __m128 down (const float* inLeft, const float* inRight, std::size_t index) noexcept
    {
        __m128 x;

        if constexpr (Stage + 1 == numStages)
        {
            x = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (inLeft + 2 * index));
            x = _mm_loadh_pi (x, reinterpret_cast<const __m64*> (inRight + 2 * index));
        }
        else
        {
            const auto even = down<Stage + 1> (inLeft, inRight, 2 * index);
            const auto odd = down<Stage + 1> (inLeft, inRight, 2 * index + 1);
            const auto byChannel = _mm_shuffle_ps (even, odd, _MM_SHUFFLE (2, 0, 2, 0));
            x = _mm_shuffle_ps (byChannel, byChannel, _MM_SHUFFLE (3, 1, 2, 0));
        }

        auto& filter = std::get<Stage> (filters);
        const auto y = filter.process (x);
        const auto delayed = _mm_shuffle_ps (filter.previous, filter.previous, _MM_SHUFFLE (3, 3, 1, 1));
        filter.previous = y;
        return _mm_mul_ps (_mm_add_ps (delayed, y), _mm_set1_ps (0.5f));
    }
};

template <typename Filters, typename... Shapes>
void upsampleVector (Filters& filters,
                     int,
                     const float* inLeft,
                     const float* inRight,
                     float* outLeft,
                     float* outRight,
                     std::size_t numSamples,
                     bool stereo) noexcept
{
    VectorChain<Shapes...> chain (filters);

    for (std::size_t i = 0; i < numSamples; ++i)
    {
        const auto x = _mm_unpacklo_ps (_mm_load_ss (inLeft + i), _mm_load_ss (inRight + i));
        chain.template up<0> (_mm_unpacklo_ps (x, x), outLeft, outRight, i);
    }

    chain.store (filters, stereo);
}

template <typename Filters, typename... Shapes>
void downsampleVector (Filters& filters,
                       int,
                       const float* inLeft,
                       const float* inRight,
                       float* outLeft,
                       float* outRight,
                       std::size_t numSamples,
                       bool stereo) noexcept
{
    VectorChain<Shapes...> chain (filters);

    for (std::size_t i = 0; i < numSamples; ++i)
    {
        const auto output = chain.template down<0> (inLeft, inRight, i);
        _mm_store_ss (outRight + i, _mm_movehl_ps (output, output));
        _mm_store_ss (outLeft + i, output);
    }

    chain.store (filters, stereo);
}

template <typename... Shapes, typename Filters>
bool hasShapes (const Filters& filters, int numStages) noexcept
{
    std::size_t stage = 0;
    return numStages == (int) sizeof...(Shapes)
           && ((filters[stage].numDirect == Shapes::numDirect && filters[stage++].numDelayed == Shapes::numDelayed)
               && ...);
}
#endif

// The vector kernels are compiled for the cascade lengths the framework's maximum-quality designs
// give; anything else runs the portable kernels.
template <typename Kernel, typename Filters>
Kernel chooseUpKernel ([[maybe_unused]] const Filters& filters, int numStages)
{
    if (numStages == 0)
        return &copyThrough<Filters>;

#if MORVAK_HALF_BAND_SSE2
    using First = Shape<4, 3>;
    using Second = Shape<3, 2>;
    using Third = Shape<2, 2>;

    if (hasShapes<First> (filters, numStages))
        return &upsampleVector<Filters, First>;

    if (hasShapes<First, Second> (filters, numStages))
        return &upsampleVector<Filters, First, Second>;

    if (hasShapes<First, Second, Third> (filters, numStages))
        return &upsampleVector<Filters, First, Second, Third>;
#endif

    return &upsamplePortable<Filters>;
}

template <typename Kernel, typename Filters>
Kernel chooseDownKernel ([[maybe_unused]] const Filters& filters, int numStages)
{
    if (numStages == 0)
        return &copyThrough<Filters>;

#if MORVAK_HALF_BAND_SSE2
    using First = Shape<3, 3>;
    using Second = Shape<2, 2>;
    using Third = Shape<2, 1>;

    if (hasShapes<First> (filters, numStages))
        return &downsampleVector<Filters, First>;

    if (hasShapes<First, Second> (filters, numStages))
        return &downsampleVector<Filters, First, Second>;

    if (hasShapes<First, Second, Third> (filters, numStages))
        return &downsampleVector<Filters, First, Second, Third>;
#endif

    return &downsamplePortable<Filters>;
}
} // namespace

void HalfBandOversampler::PolyphaseFilter::clear() noexcept
{
    for (auto& allpassStates : states)
        std::fill (std::begin (allpassStates), std::end (allpassStates), 0.0f);

    std::fill (std::begin (delayed), std::end (delayed), 0.0f);
}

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
    jassert (order >= 0 && order <= maxOrder);
    numStages = juce::jlimit (0, maxOrder, order);

    // The framework's maximum-quality settings: the first stage, nearest the host rate, has half
    // the transition width; each later stage asks for 10 dB less stop-band rejection.
    for (int n = 0; n < numStages; ++n)
    {
        const auto widthScale = n == 0 ? 0.5f : 1.0f;
        design (upFilters[(std::size_t) n], 0.10f * widthScale, -90.0f + 10.0f * (float) n);
        design (downFilters[(std::size_t) n], 0.12f * widthScale, -75.0f + 10.0f * (float) n);
    }

    upKernel = chooseUpKernel<Kernel> (upFilters, numStages);
    downKernel = chooseDownKernel<Kernel> (downFilters, numStages);

    // The latency is a property of the designs alone; the framework's own figure for them is the
    // one to report, so it is taken from an instance that is never prepared.
    latency = juce::dsp::Oversampling<float> (
                  1, (std::size_t) numStages, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false)
                  .getLatencyInSamples();
}

void HalfBandOversampler::initProcessing (std::size_t maxSamplesBeforeOversampling)
{
    maxSamples = maxSamplesBeforeOversampling;

    for (int channel = 0; channel < maxChannels; ++channel)
    {
        auto& samples = oversampled[(std::size_t) channel];
        samples.assign (maxSamples << numStages, 0.0f);
        oversampledChannels[channel] = samples.data();
    }

    reset();
}

void HalfBandOversampler::reset() noexcept
{
    for (auto* filters : { &upFilters, &downFilters })
        for (auto& filter : *filters)
            filter.clear();

    for (auto& samples : oversampled)
        std::fill (samples.begin(), samples.end(), 0.0f);
}

juce::dsp::AudioBlock<float>
HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    const auto numChannels = std::min (input.getNumChannels(), (std::size_t) maxChannels);
    jassert (input.getNumChannels() <= (std::size_t) maxChannels && input.getNumSamples() <= maxSamples);
    const auto numSamples = std::min (input.getNumSamples(), maxSamples);

    if (numChannels == 0)
        return {};

    const auto stereo = numChannels == 2;
    const auto* inLeft = input.getChannelPointer (0);
    auto* outLeft = oversampledChannels[0];
    upKernel (upFilters,
              numStages,
              inLeft,
              stereo ? input.getChannelPointer (1) : inLeft,
              outLeft,
              stereo ? oversampledChannels[1] : outLeft,
              numSamples,
              stereo);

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
    const auto* inLeft = oversampledChannels[0];
    auto* outLeft = output.getChannelPointer (0);
    downKernel (downFilters,
                numStages,
                inLeft,
                stereo ? oversampledChannels[1] : inLeft,
                outLeft,
                stereo ? output.getChannelPointer (1) : outLeft,
                numSamples,
                stereo);
}
} // namespace morvak::dsp
