/*
 * Checks the outer shape of a parsed model file and hands its contents to the factory registered
 * for its architecture. get_dsp makes sure that the four members exist, then that the version is
 * supported, and only then looks up the factory. It checks that weights is an array but not what
 * the array holds; that is left to the factory.
 */
#include "nam/get_dsp.h"

#include "factory_registry.h"
#include "json_fields.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <iostream>

namespace nam
{
namespace
{
struct FormatVersion
{
    int major;
    int minor;
    int patch;
};

// "MAJOR.MINOR.PATCH" with decimal digits only.
bool parseVersion (const std::string& text, FormatVersion& version)
{
    std::array<int, 3> parts {};
    std::size_t at = 0;
    for (std::size_t p = 0; p < parts.size(); ++p)
    {
        if (p > 0)
        {
            if (at >= text.size() || text[at] != '.')
                return false;
            ++at;
        }
        const auto start = at;
        long value = 0;
        // The cast matters because isdigit is undefined for negative char values.
        while (at < text.size() && std::isdigit (static_cast<unsigned char> (text[at])) != 0)
        {
            value = value * 10 + (text[at] - '0');
            // Testing after each digit keeps value at 10000009 or less, so a long run of digits
            // cannot overflow it.
            if (value > 1000000)
                return false;
            ++at;
        }
        if (at == start)
            return false;
        parts[p] = static_cast<int> (value);
    }
    // Trailing text is refused, so "0.7.0b" does not parse.
    if (at != text.size())
        return false;

    version = { parts[0], parts[1], parts[2] };
    return true;
}

// Format versions 0.5.0 to 0.7.0 are read in full. A later 0.7 patch is read with a warning: it
// may carry keys this runtime does not know about.
void checkVersion (const std::string& text)
{
    FormatVersion version {};
    // 0.5.3 and 0.6.1 pass silently, 0.7.1 passes with the warning below, and 0.8.0 or 1.0.0 is
    // refused.
    if (!parseVersion (text, version) || version.major != 0 || version.minor < 5 || version.minor > 7)
        throw ModelError ("Model config is an unsupported version: " + text + " (supported: 0.5.0 to 0.7.0)");

    if (version.minor == 7 && version.patch > 0)
        std::cerr << "nam: model file version " << text << " is newer than 0.7.0; loading it anyway\n";
}
} // namespace

std::unique_ptr<DSP> get_dsp (const nlohmann::json& modelFile)
{
    if (!modelFile.is_object())
        throw ModelError ("Model file must be a JSON object");

    const auto& version = detail::requireMember (modelFile, "version", "");
    const auto& architecture = detail::requireMember (modelFile, "architecture", "");
    const auto& config = detail::requireMember (modelFile, "config", "");
    const auto& weights = detail::requireMember (modelFile, "weights", "");

    // The version is judged before the other values are read, so a file in an unsupported format
    // is reported as such and not by some later mismatch.
    checkVersion (detail::readString (version, "version"));
    const auto& architectureName = detail::readString (architecture, "architecture");
    detail::requireArray (weights, "weights");

    const auto factory = detail::FactoryRegistry::instance().find (architectureName);
    if (factory == nullptr)
        throw ModelError ("No factory registered for architecture: " + architectureName);

    return factory (config, weights);
}
} // namespace nam
