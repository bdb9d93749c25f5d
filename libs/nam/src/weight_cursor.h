#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

namespace nam::detail
{
// The flat weight list of a model file, handed out in file order to the blocks that own them.
class WeightCursor
{
public:
    // Converts the "weights" array to floats; throws ModelError for an entry that is not a number
    // or not finite as a float. Check the count against the config before calling this.
    explicit WeightCursor (const nlohmann::json& weights);

    // The next count weights.
    std::vector<float> take (std::size_t count);
    float takeOne();

    std::size_t remaining() const noexcept { return values.size() - next; }

private:
    std::vector<float> values;
    std::size_t next = 0;
};
} // namespace nam::detail
