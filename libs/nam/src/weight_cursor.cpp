/*
 * Converts the whole weight list up front, then hands it out through one position that only moves
 * forward, so callers must ask in the order the list stores the weights.
 */
#include "weight_cursor.h"

#include "json_fields.h"
#include "nam/model_error.h"

#include <cmath>
#include <stdexcept>

namespace nam::detail
{
WeightCursor::WeightCursor (const nlohmann::json& weights)
{
    values.reserve (weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        const auto& entry = weights[i];
        if (!entry.is_number())
            throw ModelError (elementPath ("weights", i) + " must be a number");
        const auto value = static_cast<float> (entry.get<double>());
        // Tested after the narrowing, because a value can be finite as a double and still exceed
        // the float range.
        if (!std::isfinite (value))
            throw ModelError (elementPath ("weights", i) + " is not a finite float");
        values.push_back (value);
    }
}

std::vector<float> WeightCursor::take (std::size_t count)
{
    if (count > remaining())
        throw std::logic_error ("nam: the weight list ran out before the model was built");
    const auto first = values.begin() + static_cast<std::ptrdiff_t> (next);
    next += count;
    return std::vector<float> (first, first + static_cast<std::ptrdiff_t> (count));
}

float WeightCursor::takeOne()
{
    // On a used-up list take throws, so front is not called on an empty vector.
    return take (1).front();
}
} // namespace nam::detail
