#include "dsp/convolution/PartitionedConvolver.h"

#include "dsp/convolution/RealFourierTransform.h"

#include <algorithm>

namespace morvak::dsp
{
namespace
{
// Each partition size is this many times the one before; the first is the direct head's length.
constexpr int sizeGrowth = 8;
constexpr int largestPartitionSize = PartitionedConvolver::headLength * sizeGrowth * sizeGrowth;
// Room for this many samples behind the head's history before it is moved back to the front.
constexpr int historyRoom = 4096;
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
          inputRe (static_cast<size_t> (count * bins)),
          inputIm (static_cast<size_t> (count * bins)),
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
        transform.forward (window.data(), inputRe.data() + newest * bins, inputIm.data() + newest * bins);

        std::fill (sumRe.begin(), sumRe.end(), 0.0f);
        std::fill (sumIm.begin(), sumIm.end(), 0.0f);
        int slot = newest;
        for (int k = 0; k < count; ++k)
        {
            const float* xr = inputRe.data() + slot * bins;
            const float* xi = inputIm.data() + slot * bins;
            const float* hr = responseRe.data() + k * bins;
            const float* hi = responseIm.data() + k * bins;
            float* sr = sumRe.data();
            float* si = sumIm.data();
            for (int b = 0; b < bins; ++b)
            {
                sr[b] += xr[b] * hr[b] - xi[b] * hi[b];
                si[b] += xr[b] * hi[b] + xi[b] * hr[b];
            }
            slot = slot > 0 ? slot - 1 : count - 1;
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
    std::vector<float> inputRe, inputIm;       // the last `count` input spectra, newest at `newest`
    std::vector<float> sumRe, sumIm;
    std::vector<float> window; // the block before and the block arriving
    std::vector<float> output; // this size's share of the output for the block arriving
    std::vector<float> work;   // 2B samples: a partition's taps, or a transform back
    int newest = 0;
    int position = 0;
};

PartitionedConvolver::PartitionedConvolver()
    : head (static_cast<size_t> (headLength)),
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

    partitionSizes.clear();
    for (int size = headLength; size < responseLength; size *= sizeGrowth)
    {
        const int end = size == largestPartitionSize ? responseLength : std::min (responseLength, size * sizeGrowth);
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

    // The head, tap by tap over the chunk: y[i] = sum of head[r] * x[i - r].
    float* sum = chunkOutput.data();
    std::fill (sum, sum + numSamples, 0.0f);
    for (int r = 0; r < headLength; ++r)
    {
        const float tap = head[static_cast<size_t> (r)];
        const float* x = recent - r;
        for (int i = 0; i < numSamples; ++i)
            sum[i] += tap * x[i];
    }

    for (auto& partitions : partitionSizes)
        for (int done = 0; done < numSamples;)
            done += partitions->process (recent + done, sum + done, numSamples - done);

    std::copy (sum, sum + numSamples, output);
}
} // namespace morvak::dsp
