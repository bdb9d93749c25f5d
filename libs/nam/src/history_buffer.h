#pragma once

#include <cstddef>
#include <vector>

namespace nam::detail
{
// The recent past of a multi-channel signal, one contiguous row per channel, so that a block and
// the `lookback` samples before it can be read as plain arrays (a tap at delay d of sample t is
// row[t - d]) without any wrap-around. Blocks are appended at a write position that the owner
// keeps and moves forward; when the next block would not fit, the last `lookback` samples are
// moved back to the start of each row, which happens at most once per `lookback` samples written
// (and at least 512 apart). The owner keeps the position so that all of a layer array's positions
// sit with the rest of what its kernel reads every block, not in one object per history.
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

    // Where the first block goes after resize() or moveHistoryBack(): row 0 at `lookback`.
    float* blockStart() noexcept { return data.data() + historyLength; }
    // How many samples each row holds from blockStart() on for blocks, overhang excluded.
    int blockRoom() const noexcept { return capacity - historyLength; }

    // Moves the `lookback` samples before current (a write position in row 0) to the start of
    // each row; the next block then goes at blockStart().
    void moveHistoryBack (const float* current) noexcept;

    // Row c starts stride() floats after row 0.
    std::ptrdiff_t stride() const noexcept { return rowStride; }

private:
    int channels;
    int historyLength;
    int capacity = 0; // samples per row available to history and blocks, overhang excluded
    std::ptrdiff_t rowStride = 0;
    std::vector<float> data;
};
} // namespace nam::detail
