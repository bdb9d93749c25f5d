#include "dsp/convolution/PartitionedConvolver.h"

#include "dsp/blocks/ProcessorFeatures.h"
#include "dsp/convolution/FourLanes.h"
#include "dsp/convolution/RealFourierTransform.h"

#include <algorithm>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace morvak::dsp
{
namespace
{
// Each partition size is this many times the one before; the first is the direct head's length.
constexpr int sizeGrowth = 8;
constexpr int largestPartitionSize = PartitionedConvolver::headLength * sizeGrowth * sizeGrowth;
// Room for this many samples behind the head's history before it is moved back to the front.
constexpr int historyRoom = 4096;

#if defined(__GNUC__) && defined(__x86_64__)
#define MORVAK_WIDE_SPECTRUM_SUMS 1

// The products of the partitions with their spectra, added up bin by bin as the four-lane loop
// does, eight bins per instruction (AVX without FMA: every product and sum rounded as there).
// Returns how many bins it did (a multiple of 8).
__attribute__ ((target ("avx2"))) int sumSpectraWithAvx2 (const float* latestRe,
                                                          const float* latestIm,
                                                          const float* tapsRe,
                                                          const float* tapsIm,
                                                          int count,
                                                          int bins,
                                                          float* sumRe,
                                                          float* sumIm) noexcept
{
    int b = 0;
    for (; b + 8 <= bins; b += 8)
    {
        __m256 sr = _mm256_setzero_ps(), si = sr;
        for (int k = 0; k < count; ++k)
        {
            const __m256 xr = _mm256_loadu_ps (latestRe - k * bins + b), xi = _mm256_loadu_ps (latestIm - k * bins + b);
            const __m256 hr = _mm256_loadu_ps (tapsRe + k * bins + b), hi = _mm256_loadu_ps (tapsIm + k * bins + b);
            sr = _mm256_add_ps (sr, _mm256_sub_ps (_mm256_mul_ps (xr, hr), _mm256_mul_ps (xi, hi)));
            si = _mm256_add_ps (si, _mm256_add_ps (_mm256_mul_ps (xr, hi), _mm256_mul_ps (xi, hr)));
        }
        _mm256_storeu_ps (sumRe + b, sr);
        _mm256_storeu_ps (sumIm + b, si);
    }
    return b;
}
#else
#define MORVAK_WIDE_SPECTRUM_SUMS 0
#endif
} // namespace

// The partitions of one size B: taps [B, end) of the response in partitions of B taps, run as an
// overlap-save convolution with transforms of 2B points. Spectra are kept as separate real and
// imaginary arrays of B + 1 bins, so the multiply-adds run over plain vectors.
struct PartitionedConvolver::Partitions
{
    Partitions (const float* taps, int responseLength, int size, int end)
        : blockSize (size),
          bins (size + 1),
          count ((end - size + size - 1) / size),
          transform (2 * size),
          responseRe (static_cast<size_t> (count * bins)),
          responseIm (static_cast<size_t> (count * bins)),
          inputRe (static_cast<size_t> (2 * count * bins)),
          inputIm (static_cast<size_t> (2 * count * bins)),
          sumRe (static_cast<size_t> (bins)),
          sumIm (static_cast<size_t> (bins)),
          window (static_cast<size_t> (2 * size)),
          output (static_cast<size_t> (size)),
          work (static_cast<size_t> (2 * size))
    {
        for (int k = 0; k < count; ++k)
        {
            std::fill (work.begin(), work.end(), 0.0f);
            const int first = size * (k + 1);
            const int length = std::min (size, std::min (end, responseLength) - first);
            std::copy (taps + first, taps + first + length, work.begin());
            transform.forward (work.data(), responseRe.data() + k * bins, responseIm.data() + k * bins);
        }
        reset();
    }

    void reset() noexcept
    {
        std::fill (inputRe.begin(), inputRe.end(), 0.0f);
        std::fill (inputIm.begin(), inputIm.end(), 0.0f);
        std::fill (window.begin(), window.end(), 0.0f);
        std::fill (output.begin(), output.end(), 0.0f);
        newest = 0;
        position = 0;
    }

    // Takes the next samples of input (no further than the end of the block) and adds this size's
    // share of the output for them.
    int process (const float* input, float* out, int numSamples) noexcept
    {
        const int n = std::min (numSamples, blockSize - position);
        std::copy (input, input + n, window.data() + blockSize + position);
        const float* share = output.data() + position;
        for (int i = 0; i < n; ++i)
            out[i] += share[i];
        position += n;
        if (position == blockSize)
            completeBlock();
        return n;
    }

private:
    // A block of input is whole: its spectrum joins the others, and the output for the next
    // block is the sum of every partition's product with the spectrum of the block it is due on.
    void completeBlock() noexcept
    {
        newest = newest + 1 < count ? newest + 1 : 0;
        float* newRe = inputRe.data() + newest * bins;
        float* newIm = inputIm.data() + newest * bins;
        transform.forward (window.data(), newRe, newIm);
        std::copy (newRe, newRe + bins, newRe + count * bins);
        std::copy (newIm, newIm + bins, newIm + count * bins);

        // Bin by bin (four at a time), the products added up in the order of the partitions;
        // partition k meets the spectrum k blocks older, which the doubled ring keeps k rows
        // before the newest's copy.
        using namespace fourLanes;
        const float* latestRe = inputRe.data() + (newest + count) * bins;
        const float* latestIm = inputIm.data() + (newest + count) * bins;
        const float* tapsRe = responseRe.data();
        const float* tapsIm = responseIm.data();
        int b = 0;
#if MORVAK_WIDE_SPECTRUM_SUMS
        if (hasAvx2)
            b = sumSpectraWithAvx2 (latestRe, latestIm, tapsRe, tapsIm, count, bins, sumRe.data(), sumIm.data());
#endif
        for (; b + width <= bins; b += width)
        {
            Lanes sr = broadcast (0.0f), si = sr;
            for (int k = 0; k < count; ++k)
            {
                const Lanes xr = load (latestRe - k * bins + b), xi = load (latestIm - k * bins + b);
                const Lanes hr = load (tapsRe + k * bins + b), hi = load (tapsIm + k * bins + b);
                sr = sr + (xr * hr - xi * hi);
                si = si + (xr * hi + xi * hr);
            }
            store (sumRe.data() + b, sr);
            store (sumIm.data() + b, si);
        }
        for (; b < bins; ++b)
        {
            float sr = 0.0f, si = 0.0f;
            for (int k = 0; k < count; ++k)
            {
                const float xr = latestRe[b - k * bins], xi = latestIm[b - k * bins];
                const float hr = tapsRe[k * bins + b], hi = tapsIm[k * bins + b];
                sr += xr * hr - xi * hi;
                si += xr * hi + xi * hr;
            }
            sumRe[static_cast<size_t> (b)] = sr;
            sumIm[static_cast<size_t> (b)] = si;
        }

        // The second half of the window's circular convolution is the linear one.
        transform.inverse (sumRe.data(), sumIm.data(), work.data());
        std::copy (work.begin() + blockSize, work.end(), output.begin());

        std::copy (window.begin() + blockSize, window.end(), window.begin());
        position = 0;
    }

    const int blockSize;
    const int bins;
    const int count;
    RealFourierTransform transform;
    std::vector<float> responseRe, responseIm; // partition k at k * bins
    // The last `count` input spectra, newest at `newest`, each also kept `count` rows later.
    std::vector<float> inputRe, inputIm;
    std::vector<float> sumRe, sumIm;
    std::vector<float> window; // the block before and the block arriving
    std::vector<float> output; // this size's share of the output for the block arriving
    std::vector<float> work;   // 2B samples: a partition's taps, or a transform back
    int newest = 0;
    int position = 0;
};

PartitionedConvolver::PartitionedConvolver()
    : head (static_cast<size_t> (headLength)),
      spreadHead (static_cast<size_t> (headLength * fourLanes::width)),
      history (static_cast<size_t> (headLength - 1 + historyRoom)),
      chunkOutput (static_cast<size_t> (longestChunk))
{
}

PartitionedConvolver::~PartitionedConvolver() = default;
PartitionedConvolver::PartitionedConvolver (PartitionedConvolver&&) noexcept = default;
PartitionedConvolver& PartitionedConvolver::operator= (PartitionedConvolver&&) noexcept = default;

void PartitionedConvolver::setResponse (const float* taps, int length)
{
    responseLength = std::max (0, length);
    std::fill (head.begin(), head.end(), 0.0f);
    std::copy (taps, taps + std::min (responseLength, headLength), head.begin());
    for (int r = 0; r < headLength * fourLanes::width; ++r)
        spreadHead[static_cast<size_t> (r)] = head[static_cast<size_t> (r / fourLanes::width)];

    // A larger size costs two long transforms per block of its own, which pay off only over at
    // least two of its partitions; a shorter rest of the response stays with the size before.
    partitionSizes.clear();
    for (int size = headLength; size < responseLength; size *= sizeGrowth)
    {
        const int next = size * sizeGrowth;
        const bool last = size == largestPartitionSize || responseLength - next < 2 * next;
        const int end = last ? responseLength : next;
        partitionSizes.push_back (std::make_unique<Partitions> (taps, responseLength, size, end));
        if (end == responseLength)
            break;
    }
    reset();
}

void PartitionedConvolver::reset() noexcept
{
    std::fill (history.begin(), history.end(), 0.0f);
    historyEnd = headLength - 1;
    for (auto& partitions : partitionSizes)
        partitions->reset();
}

void PartitionedConvolver::process (const float* input, float* output, int numSamples) noexcept
{
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (numSamples - done, longestChunk);
        processChunk (input + done, output + done, n);
        done += n;
    }
}

void PartitionedConvolver::processChunk (const float* input, float* output, int numSamples) noexcept
{
    if (historyEnd + numSamples > static_cast<int> (history.size()))
    {
        std::copy (history.begin() + historyEnd - (headLength - 1), history.begin() + historyEnd, history.begin());
        historyEnd = headLength - 1;
    }
    float* recent = history.data() + historyEnd;
    std::copy (input, input + numSamples, recent);
    historyEnd += numSamples;

    // The head: y[i] = the sum of head[r] * x[i - r], added up in the order of r from zero, 16, 8
    // or 4 outputs at a time with each tap spread over the lanes, then the last one by one.
    using namespace fourLanes;
    float* sum = chunkOutput.data();
    const float* taps = spreadHead.data();
    int i = 0;
    // Sixteen outputs at a time while they last: each output's sum is a chain of 64 dependent
    // adds, so four chains side by side hide each other's latency.
    for (; i + 4 * width <= numSamples; i += 4 * width)
    {
        Lanes first = broadcast (0.0f), second = first, third = first, fourth = first;
        for (int r = 0; r < headLength; ++r)
        {
            const Lanes tap = load (taps + r * width);
            first = first + tap * load (recent + i - r);
            second = second + tap * load (recent + i + width - r);
            third = third + tap * load (recent + i + 2 * width - r);
            fourth = fourth + tap * load (recent + i + 3 * width - r);
        }
        store (sum + i, first);
        store (sum + i + width, second);
        store (sum + i + 2 * width, third);
        store (sum + i + 3 * width, fourth);
    }
    for (; i + 2 * width <= numSamples; i += 2 * width)
    {
        Lanes low = broadcast (0.0f), high = low;
        for (int r = 0; r < headLength; ++r)
        {
            const Lanes tap = load (taps + r * width);
            low = low + tap * load (recent + i - r);
            high = high + tap * load (recent + i + width - r);
        }
        store (sum + i, low);
        store (sum + i + width, high);
    }
    for (; i + width <= numSamples; i += width)
    {
        Lanes lanes = broadcast (0.0f);
        for (int r = 0; r < headLength; ++r)
            lanes = lanes + load (taps + r * width) * load (recent + i - r);
        store (sum + i, lanes);
    }
    for (; i < numSamples; ++i)
    {
        float value = 0.0f;
        for (int r = 0; r < headLength; ++r)
            value += head[static_cast<size_t> (r)] * recent[i - r];
        sum[i] = value;
    }

    for (auto& partitions : partitionSizes)
        for (int done = 0; done < numSamples;)
            done += partitions->process (recent + done, sum + done, numSamples - done);

    std::copy (sum, sum + numSamples, output);
}
} // namespace morvak::dsp
