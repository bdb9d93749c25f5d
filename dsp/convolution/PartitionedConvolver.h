#pragma once

#include <memory>
#include <vector>

namespace morvak::dsp
{
// Zero-latency convolution of one channel with a fixed response, at a cost per sample that does
// not depend on how many samples each call brings.
//
// The first headLength taps are summed directly for every sample. The rest of the response is cut
// into partitions of growing size (64 samples, then 512, then 4096; a size is started only when
// the response holds at least two of its partitions), and each size runs as a uniformly
// partitioned overlap-save convolution in the frequency domain. A size's partitions
// start one of its blocks into the response, so its output for a block is complete as soon as the
// block before has arrived: every transform runs when a block of input is whole, and nothing is
// delayed. Because the work is tied to whole blocks and not to calls, the output is the same,
// bit for bit, however the input is split into calls.
//
// setResponse allocates and belongs on a loading thread; process and reset allocate nothing and
// take no lock.
class PartitionedConvolver
{
public:
    static constexpr int headLength = 64;

    PartitionedConvolver();
    ~PartitionedConvolver();
    PartitionedConvolver (PartitionedConvolver&&) noexcept;
    PartitionedConvolver& operator= (PartitionedConvolver&&) noexcept;

    // Takes a copy of the response's taps and clears the state.
    void setResponse (const float* taps, int length);

    int getResponseLength() const noexcept { return responseLength; }

    // Clears the input history: the next sample is convolved as if silence came before it.
    void reset() noexcept;

    // Convolves numSamples samples; input and output may be the same memory.
    void process (const float* input, float* output, int numSamples) noexcept;

private:
    struct Partitions;

    void processChunk (const float* input, float* output, int numSamples) noexcept;

    static constexpr int longestChunk = 256;

    int responseLength = 0;
    std::vector<float> head;       // the first taps, summed directly
    std::vector<float> spreadHead; // each of them four times, to fill the lanes
    std::vector<float> history;    // the last headLength - 1 samples before the chunk, then the chunk
    int historyEnd = headLength - 1;
    std::vector<float> chunkOutput;
    std::vector<std::unique_ptr<Partitions>> partitionSizes;
};
} // namespace morvak::dsp
