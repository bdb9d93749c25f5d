/*
 * Turns the JSON description of an activation into a plain record, so that a layer need not look
 * at the JSON again. parseActivation accepts a bare name or an object, picks the kind by name and
 * lets small helpers fill in limits and slopes through ActivationParameters. Bad values end in a
 * ModelError that carries the path of the value. The one piece of shared state it reads is the
 * fast tanh switch.
 */
#include "activation_function.h"

#include "json_fields.h"
#include "nam/activations.h"
#include "nam/model_error.h"

#include <cmath>

namespace nam::detail
{
namespace
{
// Reads optional parameters with their fallbacks. It keeps a pointer to the spec and a reference
// to the path, so both must outlive it. A null spec means the activation was given as a bare name,
// and then number returns its fallback for every key.
class ActivationParameters
{
public:
    ActivationParameters (const nlohmann::json* objectSpec, const std::string& specPath)
        : spec (objectSpec),
          path (specPath)
    {
    }

    bool has (const char* key) const { return spec != nullptr && !isAbsent (*spec, key); }

    float number (const char* key, float fallback) const
    {
        if (!has (key))
            return fallback;
        return finiteFloat (spec->at (key), memberPath (path, key));
    }

    // Call only after has returned true for the key: unlike number, this has no fallback and
    // dereferences spec directly.
    std::vector<float> numbers (const char* key) const
    {
        const auto& list = spec->at (key);
        const auto listPath = memberPath (path, key);
        requireArray (list, listPath);
        std::vector<float> values;
        for (std::size_t i = 0; i < list.size(); ++i)
            values.push_back (finiteFloat (list[i], elementPath (listPath, i)));
        return values;
    }

private:
    static float finiteFloat (const nlohmann::json& value, const std::string& valuePath)
    {
        const auto converted = static_cast<float> (readNumber (value, valuePath));
        // Checked after narrowing, because a value such as 1e39 is finite as a double but not as a
        // float.
        if (!std::isfinite (converted))
            throw ModelError (valuePath + " must be a finite number");
        return converted;
    }

    const nlohmann::json* spec;
    const std::string& path;
};

// Fields that the kind does not use keep the defaults of the struct.
ActivationFunction ofKind (ActivationKind kind)
{
    ActivationFunction function;
    function.kind = kind;
    return function;
}

ActivationFunction clampedRange (ActivationKind kind, const ActivationParameters& parameters, const std::string& path)
{
    auto function = ofKind (kind);
    function.lower = parameters.number ("min_val", -1.0f);
    function.upper = parameters.number ("max_val", 1.0f);
    // Equal limits are accepted; only a reversed pair is refused.
    if (function.lower > function.upper)
        throw ModelError (path + ": min_val must not be above max_val");
    return function;
}

ActivationFunction leaky (float slope)
{
    auto function = ofKind (ActivationKind::leakyRelu);
    function.lowerSlope = slope;
    return function;
}

ActivationFunction channelLeaky (const ActivationParameters& parameters, const std::string& path, int channels)
{
    const auto slopes = parameters.numbers ("negative_slopes");
    // A single slope applies to every channel, so it becomes the plain leaky kind and skips the
    // length check.
    if (slopes.size() == 1)
        return leaky (slopes.front());

    if (slopes.size() != static_cast<std::size_t> (channels))
        throw ModelError (memberPath (path, "negative_slopes") + " must hold one slope or one per channel ("
                          + std::to_string (channels) + "), but holds " + std::to_string (slopes.size()));

    auto function = ofKind (ActivationKind::channelLeakyRelu);
    function.channelSlopes = slopes;
    return function;
}
} // namespace

ActivationFunction parseActivation (const nlohmann::json& spec, const std::string& path, int channels)
{
    const nlohmann::json* objectSpec = nullptr;
    std::string name;

    if (spec.is_string())
    {
        name = spec.get<std::string>();
    }
    else if (spec.is_object())
    {
        name = readString (requireMember (spec, "type", path), memberPath (path, "type"));
        objectSpec = &spec;
    }
    else
    {
        throw ModelError (path + " must be an activation name or an object with a \"type\"");
    }

    const ActivationParameters parameters (objectSpec, path);

    // The switch is read once, here, and the answer is stored as the kind, so switching it later
    // leaves this record as it is.
    if (name == "Tanh")
        return ofKind (activations::Activation::fast_tanh_enabled() ? ActivationKind::fastTanh : ActivationKind::tanh);
    if (name == "Fasttanh")
        return ofKind (ActivationKind::fastTanh);
    if (name == "Hardtanh")
        return clampedRange (ActivationKind::hardTanh, parameters, path);
    if (name == "ReLU")
        return ofKind (ActivationKind::relu);
    if (name == "LeakyReLU")
        return leaky (parameters.number ("negative_slope", 0.01f));
    // A slope list takes precedence over a single negative_slope; with neither given, the slope is
    // 0.01.
    if (name == "PReLU")
        return parameters.has ("negative_slopes") ? channelLeaky (parameters, path, channels)
                                                  : leaky (parameters.number ("negative_slope", 0.01f));
    if (name == "Sigmoid")
        return ofKind (ActivationKind::sigmoid);
    if (name == "SiLU")
        return ofKind (ActivationKind::silu);
    if (name == "Hardswish")
        return ofKind (ActivationKind::hardSwish);
    if (name == "Softsign")
        return ofKind (ActivationKind::softsign);
    // Both spellings give the same kind. The limits default to -1 and 1, and the slope on either
    // side to 0.01.
    if (name == "LeakyHardtanh" || name == "LeakyHardTanh")
    {
        auto function = clampedRange (ActivationKind::leakyHardTanh, parameters, path);
        function.lowerSlope = parameters.number ("min_slope", 0.01f);
        function.upperSlope = parameters.number ("max_slope", 0.01f);
        return function;
    }

    throw ModelError ("Unknown activation type: " + name + " (" + path + ")");
}

ActivationFunction sigmoidActivation()
{
    return ofKind (ActivationKind::sigmoid);
}

float fastTanh (float x) noexcept
{
    constexpr float p0 = 2.45550750702956f;
    constexpr float p1 = 0.893229853513558f;
    constexpr float p2 = 0.821226666969744f;
    constexpr float q0 = 2.44506634652299f;
    constexpr float r = 0.814642734961073f;

    const float a = std::fabs (x);
    const float x2 = x * x;
    // The bracket and the denominator depend only on the size of x, so the result is odd:
    // fastTanh(-x) is -fastTanh(x). The denominator is never below q0, which rules out a division
    // by zero. The curve is not held within 1: at x = 100 it gives about 1.007.
    return x * (p0 + p0 * a + (p1 + p2 * a) * x2) / (q0 + (q0 + x2) * std::fabs (x + r * x * a));
}
} // namespace nam::detail
