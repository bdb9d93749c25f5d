#include "wavenet_kernels.h"

#include <cmath>
#include <cstring>
#include <type_traits>

// The kernels run each block layer by layer, in tiles of 4 to 32 consecutive samples held in
// vector registers: a tile of every output row is accumulated over all taps and input channels,
// activated, added to the head accumulator and mixed through the residual 1x1 before the next
// tile starts. Channel counts are compile-time constants for the common sizes, so the loops over
// channels unroll and the accumulators stay in registers.

#define NAM_ALWAYS_INLINE inline __attribute__ ((always_inline))
// Lambdas do not take the target of the kernel they are written in: one called out of line would
// run without the kernel's instruction set (and without its fused multiply-adds), so the tile
// lambdas are always inlined too.
#define NAM_ALWAYS_INLINE_LAMBDA __attribute__ ((always_inline))

namespace nam::detail
{
namespace
{
typedef float Vec4 __attribute__ ((vector_size (16)));
typedef float Vec8 __attribute__ ((vector_size (32)));

// What a kernel is built for: its vector type and how many vector registers it may use.
template <typename VectorType, int vectorRegisters>
struct Target
{
    using Vec = VectorType;
    static constexpr int lanes = static_cast<int> (sizeof (VectorType) / sizeof (float));
    static constexpr int registers = vectorRegisters;
};

using Sse2 = Target<Vec4, 16>;
using Avx2 = Target<Vec8, 16>;
using Avx512 = Target<Vec8, 32>;

// Helpers take vectors by reference: passing them by value would tie them to one vector ABI.
template <typename Vec>
NAM_ALWAYS_INLINE void load (Vec& v, const float* source) noexcept
{
    std::memcpy (&v, source, sizeof v);
}

template <typename Vec>
NAM_ALWAYS_INLINE void store (float* destination, const Vec& v) noexcept
{
    std::memcpy (destination, &v, sizeof v);
}

template <typename Vec>
NAM_ALWAYS_INLINE void setAll (Vec& v, float value) noexcept
{
    v = Vec {} + value;
}

// Vectors per row in a layer's tile: as many as keep every row's accumulators, one input tile
// and a weight in registers (at most 4). Unspecialised channel counts accumulate in memory.
template <typename T, int FixedChannels, bool Gated>
constexpr int layerTileVectors()
{
    if (FixedChannels == 0)
        return 1;
    const int rows = (Gated ? 2 : 1) * FixedChannels;
    for (int vectors = 4; vectors > 1; vectors /= 2)
        if (rows * vectors + vectors + 1 <= T::registers)
            return vectors;
    return 1;
}

// The rechannel and head kernels keep one output row at a time.
constexpr int rowTileVectors = 4;

template <int vectors>
using VectorCount = std::integral_constant<int, vectors>;

// Covers frames [0, numFrames) with tiles of maxVectors vectors, except that a last part-filled
// tile that one or two vectors cover is run that narrow, so a short block (a few frames per call
// when the host runs small blocks at a high rate) does not compute a whole wide tile past its
// end. Each lane does the same arithmetic whatever tile it is in, so the output does not change.
// The wide tiles run from one call site: with a second inlined copy of the widest code the
// compiler allocated registers worse in its inner loop (a few moves more per tap).
// run (VectorCount<n>, begin, end) runs tiles of n vectors from begin while below end.
template <int lanes, int maxVectors, typename RunTiles>
NAM_ALWAYS_INLINE void coverInTiles (int numFrames, const RunTiles& run) noexcept
{
    constexpr int wideTile = maxVectors * lanes;
    const int rest = numFrames % wideTile;
    const int narrowVectors = (rest + lanes - 1) / lanes;
    const bool narrowTail = rest > 0 && narrowVectors < maxVectors && narrowVectors <= 2;
    const int wideEnd = narrowTail ? numFrames - rest : numFrames;

    if (wideEnd > 0)
        run (VectorCount<maxVectors> {}, 0, wideEnd);
    if (!narrowTail)
        return;
    if constexpr (maxVectors > 2)
    {
        if (narrowVectors == 2)
        {
            run (VectorCount<2> {}, wideEnd, numFrames);
            return;
        }
    }
    if constexpr (maxVectors > 1)
        run (VectorCount<1> {}, wideEnd, numFrames);
}

template <typename Vec>
NAM_ALWAYS_INLINE void applyFastTanh (Vec& x) noexcept
{
    constexpr float p0 = 2.45550750702956f;
    constexpr float p1 = 0.893229853513558f;
    constexpr float p2 = 0.821226666969744f;
    constexpr float q0 = 2.44506634652299f;
    constexpr float r = 0.814642734961073f;

    const Vec a = x < 0.0f ? -x : x;
    const Vec x2 = x * x;
    const Vec numerator = x * (p0 + p0 * a + (p1 + p2 * a) * x2);
    Vec inner = x + r * x * a;
    inner = inner < 0.0f ? -inner : inner;
    x = numerator / (q0 + (q0 + x2) * inner);
}

NAM_ALWAYS_INLINE float sigmoid (float x) noexcept
{
    return 1.0f / (1.0f + std::exp (-x));
}

// Activates the rows of one tile, channels of them (row j at rows + j x vectors; j picks the
// slope of a per-channel activation). One dispatch covers every row: at a few frames a call each
// layer runs a single tile, and a dispatch per row cost more than the activation itself.
template <typename T, int vectors>
NAM_ALWAYS_INLINE void activate (const ActivationSettings& function, int channels, typename T::Vec* rows) noexcept
{
    using Vec = typename T::Vec;
    constexpr int lanes = T::lanes;
    const int count = channels * vectors;

    switch (function.kind)
    {
        case ActivationKind::tanh:
            for (int v = 0; v < count; ++v)
                for (int l = 0; l < lanes; ++l)
                    rows[v][l] = std::tanh (rows[v][l]);
            break;
        case ActivationKind::fastTanh:
            for (int v = 0; v < count; ++v)
                applyFastTanh (rows[v]);
            break;
        case ActivationKind::hardTanh:
            for (int v = 0; v < count; ++v)
            {
                const Vec x = rows[v] < function.lower ? Vec {} + function.lower : rows[v];
                rows[v] = x > function.upper ? Vec {} + function.upper : x;
            }
            break;
        case ActivationKind::relu:
            for (int v = 0; v < count; ++v)
                rows[v] = rows[v] > 0.0f ? rows[v] : Vec {};
            break;
        case ActivationKind::leakyRelu:
            for (int v = 0; v < count; ++v)
                rows[v] = rows[v] > 0.0f ? rows[v] : rows[v] * function.lowerSlope;
            break;
        case ActivationKind::channelLeakyRelu:
            for (int j = 0; j < channels; ++j)
            {
                const float slope = function.channelSlopes[j];
                for (int v = j * vectors; v < (j + 1) * vectors; ++v)
                    rows[v] = rows[v] > 0.0f ? rows[v] : rows[v] * slope;
            }
            break;
        case ActivationKind::sigmoid:
            for (int v = 0; v < count; ++v)
                for (int l = 0; l < lanes; ++l)
                    rows[v][l] = sigmoid (rows[v][l]);
            break;
        case ActivationKind::silu:
            for (int v = 0; v < count; ++v)
                for (int l = 0; l < lanes; ++l)
                    rows[v][l] = rows[v][l] * sigmoid (rows[v][l]);
            break;
        case ActivationKind::hardSwish:
            for (int v = 0; v < count; ++v)
            {
                Vec gate = rows[v] + 3.0f;
                gate = gate < 0.0f ? Vec {} : gate;
                gate = gate > 6.0f ? Vec {} + 6.0f : gate;
                rows[v] = rows[v] * gate / 6.0f;
            }
            break;
        case ActivationKind::leakyHardTanh:
            for (int v = 0; v < count; ++v)
            {
                const Vec x = rows[v];
                const Vec below = (x - function.lower) * function.lowerSlope + function.lower;
                const Vec above = (x - function.upper) * function.upperSlope + function.upper;
                rows[v] = x < function.lower ? below : (x > function.upper ? above : x);
            }
            break;
        case ActivationKind::softsign:
            for (int v = 0; v < count; ++v)
            {
                const Vec magnitude = rows[v] < 0.0f ? -rows[v] : rows[v];
                rows[v] = rows[v] / (1.0f + magnitude);
            }
            break;
    }
}

// The array's input mixed to its channel count (a 1x1 convolution without bias).
template <typename T, int vectors>
NAM_ALWAYS_INLINE void rechannel (const LayerArrayBlock& block, int channels, int begin, int end) noexcept
{
    using Vec = typename T::Vec;
    constexpr int lanes = T::lanes;
    constexpr int tile = vectors * lanes;
    const LayerBlock& firstLayer = block.layers[0];

    for (int t0 = begin; t0 < end; t0 += tile)
    {
        for (int o = 0; o < channels; ++o)
        {
            Vec sum[vectors] = {};
            for (int i = 0; i < block.inputChannels; ++i)
            {
                const float weight = block.rechannelWeights[o * block.inputChannels + i];
                const float* source = block.input + i * block.inputStride + t0;
                for (int v = 0; v < vectors; ++v)
                {
                    Vec x;
                    load (x, source + v * lanes);
                    sum[v] += weight * x;
                }
            }
            float* destination = firstLayer.input + o * std::ptrdiff_t { firstLayer.inputStride } + t0;
            for (int v = 0; v < vectors; ++v)
                store (destination + v * lanes, sum[v]);
        }
    }
}

template <typename T, int FixedChannels, bool Gated, int vectors>
NAM_ALWAYS_INLINE void
runLayer (const LayerArrayBlock& block, const LayerBlock& layer, int channels, int begin, int end) noexcept
{
    using Vec = typename T::Vec;
    constexpr int lanes = T::lanes;
    constexpr int tile = vectors * lanes;
    const int rows = Gated ? 2 * channels : channels;

    Vec fixedRows[FixedChannels > 0 ? (Gated ? 2 : 1) * FixedChannels * vectors : 1];
    Vec* z = FixedChannels > 0 ? fixedRows : reinterpret_cast<Vec*> (block.scratch);

    const int kernelSize = layer.kernelSize;
    const std::ptrdiff_t dilation = layer.dilation;

    for (int t0 = begin; t0 < end; t0 += tile)
    {
        Vec condition[vectors];
        for (int v = 0; v < vectors; ++v)
            load (condition[v], block.condition + t0 + v * lanes);

        for (int o = 0; o < rows; ++o)
            for (int v = 0; v < vectors; ++v)
                z[o * vectors + v] = layer.convBias[o] + layer.mixinWeights[o] * condition[v];

        // Dilated causal convolution: tap k sees the input dilation x (K - 1 - k) samples back.
        for (int k = 0; k < kernelSize; ++k)
        {
            const float* tapWeights = layer.convWeights + k * channels * rows;
            const std::ptrdiff_t delay = dilation * (kernelSize - 1 - k);
            for (int i = 0; i < channels; ++i)
            {
                const float* source = layer.input + i * std::ptrdiff_t { layer.inputStride } + t0 - delay;
                Vec x[vectors];
                for (int v = 0; v < vectors; ++v)
                    load (x[v], source + v * lanes);
                const float* weights = tapWeights + i * rows;
                for (int o = 0; o < rows; ++o)
                    for (int v = 0; v < vectors; ++v)
                        z[o * vectors + v] += weights[o] * x[v];
            }
        }

        activate<T, vectors> (layer.activation, channels, z);
        if (Gated)
            activate<T, vectors> (*layer.secondaryActivation, channels, z + channels * vectors);

        for (int j = 0; j < channels; ++j)
        {
            Vec* activated = z + j * vectors;
            if (Gated)
            {
                const Vec* gate = z + (channels + j) * vectors;
                for (int v = 0; v < vectors; ++v)
                    activated[v] *= gate[v];
            }

            float* accumulator = block.headInput + j * block.headInputStride + t0;
            for (int v = 0; v < vectors; ++v)
            {
                Vec sum;
                load (sum, accumulator + v * lanes);
                sum += activated[v];
                store (accumulator + v * lanes, sum);
            }
        }

        if (layer.output == nullptr)
            continue;

        // Residual: the layer's input plus the activation mixed back through the 1x1.
        for (int o = 0; o < channels; ++o)
        {
            Vec sum[vectors];
            for (int v = 0; v < vectors; ++v)
            {
                load (sum[v], layer.input + o * std::ptrdiff_t { layer.inputStride } + t0 + v * lanes);
                sum[v] += layer.residualBias[o];
            }
            for (int j = 0; j < channels; ++j)
            {
                const float weight = layer.residualWeights[j * channels + o];
                for (int v = 0; v < vectors; ++v)
                    sum[v] += weight * z[j * vectors + v];
            }
            float* destination = layer.output + o * std::ptrdiff_t { layer.outputStride } + t0;
            for (int v = 0; v < vectors; ++v)
                store (destination + v * lanes, sum[v]);
        }
    }
}

// The array's head: a causal convolution of the accumulated activations.
template <typename T, int vectors>
NAM_ALWAYS_INLINE void head (const LayerArrayBlock& block, int channels, int begin, int end) noexcept
{
    using Vec = typename T::Vec;
    constexpr int lanes = T::lanes;
    constexpr int tile = vectors * lanes;
    const int kernelSize = block.headKernelSize;
    const std::ptrdiff_t dilation = block.headDilation;

    for (int t0 = begin; t0 < end; t0 += tile)
    {
        for (int o = 0; o < block.headSize; ++o)
        {
            Vec sum[vectors];
            for (int v = 0; v < vectors; ++v)
                setAll (sum[v], block.headBias != nullptr ? block.headBias[o] : 0.0f);

            for (int k = 0; k < kernelSize; ++k)
            {
                const std::ptrdiff_t delay = dilation * (kernelSize - 1 - k);
                for (int i = 0; i < channels; ++i)
                {
                    const float weight = block.headWeights[(o * channels + i) * kernelSize + k];
                    const float* source = block.headInput + i * block.headInputStride + t0 - delay;
                    for (int v = 0; v < vectors; ++v)
                    {
                        Vec x;
                        load (x, source + v * lanes);
                        sum[v] += weight * x;
                    }
                }
            }

            float* destination = block.headOutput + o * block.headOutputStride + t0;
            for (int v = 0; v < vectors; ++v)
                store (destination + v * lanes, sum[v]);
        }
    }
}

template <typename T, int FixedChannels>
NAM_ALWAYS_INLINE void runLayerArray (const LayerArrayBlock& block) noexcept
{
    constexpr int lanes = T::lanes;
    const int channels = FixedChannels > 0 ? FixedChannels : block.channels;
    const int numFrames = block.numFrames;

    coverInTiles<lanes, rowTileVectors> (numFrames,
                                         [&] (auto vectors, int begin, int end) NAM_ALWAYS_INLINE_LAMBDA
                                         { rechannel<T, decltype (vectors)::value> (block, channels, begin, end); });
    for (int l = 0; l < block.numLayers; ++l)
    {
        const LayerBlock& layer = block.layers[l];
        if (layer.gated)
            coverInTiles<lanes, layerTileVectors<T, FixedChannels, true>()> (
                numFrames,
                [&] (auto vectors, int begin, int end) NAM_ALWAYS_INLINE_LAMBDA
                { runLayer<T, FixedChannels, true, decltype (vectors)::value> (block, layer, channels, begin, end); });
        else
            coverInTiles<lanes, layerTileVectors<T, FixedChannels, false>()> (
                numFrames,
                [&] (auto vectors, int begin, int end) NAM_ALWAYS_INLINE_LAMBDA
                { runLayer<T, FixedChannels, false, decltype (vectors)::value> (block, layer, channels, begin, end); });
    }
    coverInTiles<lanes, rowTileVectors> (numFrames,
                                         [&] (auto vectors, int begin, int end) NAM_ALWAYS_INLINE_LAMBDA
                                         { head<T, decltype (vectors)::value> (block, channels, begin, end); });
}

// One kernel per channel count and target. Only x86-64 with GCC gets the wider targets; any
// other build runs the portable kernels.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define NAM_WIDE_TARGETS 1
#define NAM_DEFINE_KERNELS(name, channels)                                                                \
    void name##Sse2 (const LayerArrayBlock& block) noexcept                                               \
    {                                                                                                     \
        runLayerArray<Sse2, channels> (block);                                                            \
    }                                                                                                     \
    __attribute__ ((target ("arch=x86-64-v3"))) void name##Avx2 (const LayerArrayBlock& block) noexcept   \
    {                                                                                                     \
        runLayerArray<Avx2, channels> (block);                                                            \
    }                                                                                                     \
    __attribute__ ((target ("arch=x86-64-v4"))) void name##Avx512 (const LayerArrayBlock& block) noexcept \
    {                                                                                                     \
        runLayerArray<Avx512, channels> (block);                                                          \
    }                                                                                                     \
    constexpr LayerArrayKernel name[] = { name##Sse2, name##Avx2, name##Avx512 };
#else
#define NAM_WIDE_TARGETS 0
#define NAM_DEFINE_KERNELS(name, channels)                  \
    void name##Sse2 (const LayerArrayBlock& block) noexcept \
    {                                                       \
        runLayerArray<Sse2, channels> (block);              \
    }                                                       \
    constexpr LayerArrayKernel name[] = { name##Sse2, name##Sse2, name##Sse2 };
#endif

NAM_DEFINE_KERNELS (layerArray1, 1)
NAM_DEFINE_KERNELS (layerArray2, 2)
NAM_DEFINE_KERNELS (layerArray3, 3)
NAM_DEFINE_KERNELS (layerArray4, 4)
NAM_DEFINE_KERNELS (layerArray6, 6)
NAM_DEFINE_KERNELS (layerArray8, 8)
NAM_DEFINE_KERNELS (layerArray12, 12)
NAM_DEFINE_KERNELS (layerArray16, 16)
NAM_DEFINE_KERNELS (layerArrayAnySize, 0)

} // namespace

KernelTarget bestKernelTarget()
{
    if (isKernelTargetSupported (KernelTarget::avx512))
        return KernelTarget::avx512;
    if (isKernelTargetSupported (KernelTarget::avx2))
        return KernelTarget::avx2;
    return KernelTarget::sse2;
}

bool isKernelTargetSupported (KernelTarget target)
{
#if NAM_WIDE_TARGETS
    __builtin_cpu_init();
    switch (target)
    {
        case KernelTarget::sse2:
            return true;
        case KernelTarget::avx2:
            return __builtin_cpu_supports ("x86-64-v3");
        case KernelTarget::avx512:
            return __builtin_cpu_supports ("x86-64-v4");
    }
    return false;
#else
    static_cast<void> (target);
    return true;
#endif
}

LayerArrayKernel selectLayerArrayKernel (int channels, KernelTarget target)
{
    const auto t = static_cast<std::size_t> (target);
    switch (channels)
    {
        case 1:
            return layerArray1[t];
        case 2:
            return layerArray2[t];
        case 3:
            return layerArray3[t];
        case 4:
            return layerArray4[t];
        case 6:
            return layerArray6[t];
        case 8:
            return layerArray8[t];
        case 12:
            return layerArray12[t];
        case 16:
            return layerArray16[t];
        default:
            return layerArrayAnySize[t];
    }
}

std::size_t kernelScratchFloats (int channels)
{
    // Two rows per channel (gated layers), one tile of the widest vector each.
    return static_cast<std::size_t> (2 * channels * Avx512::lanes);
}
} // namespace nam::detail
