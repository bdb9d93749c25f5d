#pragma once

#include "nam/dsp.h"
#include "nam/model_error.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace nam
{
// Builds a model from a parsed .nam file (the whole JSON object: version, architecture, config,
// weights). The argument is not changed, so one parsed file can build several instances.
// Throws ModelError for anything malformed or unsupported, and for an architecture whose factory
// has not been registered (see nam/architectures.h). The model still needs a Reset before it
// processes audio.
std::unique_ptr<DSP> get_dsp (const nlohmann::json& modelFile);
} // namespace nam
