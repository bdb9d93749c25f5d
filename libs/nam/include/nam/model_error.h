#pragma once

#include <stdexcept>

namespace nam
{
// Thrown by get_dsp for a model file that is malformed or uses something this runtime does not
// run; what() names the offending key and the problem.
class ModelError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
} // namespace nam
