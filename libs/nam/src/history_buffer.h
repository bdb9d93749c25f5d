#pragma once

#include <cstddef>
#include <vector>

namespace nam::detail
{
// The recent past of a multi-channel signal, one contiguous row per channel, so that a block and
// the `lookback` samples before it can be read as plain arrays (a tap at delay d of sample t is
// row[t - d]) without any wrap-around. Blocks are appended at a write position that moves
// forward; when the next block would not fit, the last `lookback` samples are moved back to the
// start of each row, which happens at most once per `lookback` samples written (and at least
// 512 apart).
//
// Each row also has `overhang` spare samples after the block, so vector kernels may run their
// last tile past the block's end; those samples are overwritten by the next block before any
// real sample reads them.
class HistoryBuffer
{
public:
    static constexpr int overhang = 32;

    HistoryBuffer (int channels, int lookback);

    // Allocates room for blocks of up to maxBlockSize samples and clears all history to zero.
    void resize (int maxBlockSize);

    // Makes room for a block of numFrames samples at the write position. Inline, as it is called
    // for every layer of every block and rarely has anything to do.
    void prepareBlock (int numFrames) noexcept
    {
        if (position + numFrames > capacity)
            moveHistoryBack();
    }

    // Moves the write position past the block just written.
    void advance (int numFrames) noexcept { position += numFrames; }

    // The first sample of the current block in row 0; row c starts stride() floats later.
    float* current() noexcept { return data.data() + position; }
    std::ptrdiff_t stride() const noexcept { return rowStride; }

    int lookback() const noexcept { return historyLength; }

private:
    void moveHistoryBack() noexcept;

    int channels;
    int historyLength;
    int capacity = 0; // samples per row available to history and blocks, overhang excluded
    std::ptrdiff_t rowStride = 0;
    int position = 0;
    std::vector<float> data;
};
} // namespace nam::detail
