#include "history_buffer.h"

#include <algorithm>
#include <cstring>

namespace nam::detail
{
HistoryBuffer::HistoryBuffer (int numChannels, int lookback) : channels (numChannels), historyLength (lookback) {}

void HistoryBuffer::resize (int maxBlockSize)
{
    // Room for as much again as the history in new blocks, so moving the history back costs at
    // most one copied sample per sample written. More room would copy less, but each row would
    // sweep through more memory: with small blocks, between two calls the rest of the signal
    // chain pushes the rows out of the caches, and a model's rows then come back from further
    // away (at 8 frames a call, with four times the history, the whole processor ran slower).
    capacity = historyLength + std::max ({ maxBlockSize, historyLength, 512 });
    rowStride = capacity + overhang;
    data.assign (static_cast<std::size_t> (rowStride) * static_cast<std::size_t> (channels), 0.0f);
}

void HistoryBuffer::moveHistoryBack (const float* current) noexcept
{
    const auto position = current - data.data();
    for (int c = 0; c < channels; ++c)
    {
        float* row = data.data() + rowStride * c;
        std::memmove (row, row + position - historyLength, sizeof (float) * static_cast<std::size_t> (historyLength));
    }
}
} // namespace nam::detail
