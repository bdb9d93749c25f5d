#include "history_buffer.h"

#include <algorithm>
#include <cstring>

namespace nam::detail
{
HistoryBuffer::HistoryBuffer (int numChannels, int lookback) : channels (numChannels), historyLength (lookback) {}

void HistoryBuffer::resize (int maxBlockSize)
{
    // Room for four times the history in new blocks, so moving the history back costs at most
    // a quarter of a copied sample per sample written.
    capacity = historyLength + std::max ({ maxBlockSize, 4 * historyLength, 1024 });
    rowStride = capacity + overhang;
    data.assign (static_cast<std::size_t> (rowStride) * static_cast<std::size_t> (channels), 0.0f);
    position = historyLength;
}

void HistoryBuffer::prepareBlock (int numFrames) noexcept
{
    if (position + numFrames <= capacity)
        return;

    for (int c = 0; c < channels; ++c)
    {
        float* row = data.data() + rowStride * c;
        std::memmove (row, row + position - historyLength, sizeof (float) * static_cast<std::size_t> (historyLength));
    }
    position = historyLength;
}
} // namespace nam::detail
