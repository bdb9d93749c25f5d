/*
 * Turns raw JSON values into typed ones and builds the path text that goes into error messages.
 * The callers extend a path with memberPath and elementPath as they descend, then hand it with the
 * value to a require or read function, which returns the checked value or throws ModelError. No
 * state is kept between calls.
 */
#include "json_fields.h"

#include "nam/model_error.h"

namespace nam::detail
{
namespace
{
// The offending value as the message shows it, cut short so a huge array cannot flood a log.
std::string shortDump (const nlohmann::json& value)
{
    constexpr std::size_t longest = 60;
    // With the replace handler, invalid UTF-8 in the value is substituted; the default handler
    // would throw from here and hide the ModelError being built.
    auto text = value.dump (-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > longest)
        text = text.substr (0, longest) + "...";
    return text;
}
} // namespace

std::string memberPath (const std::string& objectPath, const char* key)
{
    // At the top level the key stands alone, so there is no leading dot.
    return objectPath.empty() ? std::string (key) : objectPath + "." + key;
}

std::string elementPath (const std::string& arrayPath, std::size_t index)
{
    return arrayPath + "[" + std::to_string (index) + "]";
}

bool isAbsent (const nlohmann::json& object, const char* key)
{
    const auto found = object.find (key);
    // find() also gives end() for a value that is not an object, so that counts as absent.
    return found == object.end() || found->is_null();
}

const nlohmann::json& requireMember (const nlohmann::json& object, const char* key, const std::string& objectPath)
{
    const auto found = object.find (key);
    // A key that holds null passes here; the typed read that follows refuses it.
    if (found == object.end())
        throw ModelError ((objectPath.empty() ? std::string ("Model file") : objectPath) + " is missing the key \""
                          + key + "\"");
    return *found;
}

void requireObject (const nlohmann::json& value, const std::string& path)
{
    if (!value.is_object())
        throw ModelError (path + " must be an object");
}

void requireArray (const nlohmann::json& value, const std::string& path)
{
    if (!value.is_array())
        throw ModelError (path + " must be an array");
}

int readInt (const nlohmann::json& value, const std::string& path, int minimum, int maximum)
{
    const auto outOfRange = [&]
    {
        return ModelError (path + " must be an integer from " + std::to_string (minimum) + " to "
                           + std::to_string (maximum) + ", but is " + shortDump (value));
    };

    // Tested first because is_number_integer() is also true for unsigned values, and one above the
    // signed 64-bit range would turn negative there.
    if (value.is_number_unsigned())
    {
        const auto number = value.get<std::uint64_t>();
        // The range is checked at 64 bits before narrowing: 4294967297 would become 1 as an int.
        if (number > static_cast<std::uint64_t> (maximum) || static_cast<std::int64_t> (number) < minimum)
            throw outOfRange();
        return static_cast<int> (number);
    }

    if (value.is_number_integer())
    {
        const auto number = value.get<std::int64_t>();
        if (number < minimum || number > maximum)
            throw outOfRange();
        return static_cast<int> (number);
    }

    // Floating-point numbers end here too, so 3.0 is refused.
    throw outOfRange();
}

bool readBool (const nlohmann::json& value, const std::string& path)
{
    if (!value.is_boolean())
        throw ModelError (path + " must be true or false, but is " + shortDump (value));
    return value.get<bool>();
}

double readNumber (const nlohmann::json& value, const std::string& path)
{
    if (!value.is_number())
        throw ModelError (path + " must be a number, but is " + shortDump (value));
    return value.get<double>();
}

const std::string& readString (const nlohmann::json& value, const std::string& path)
{
    if (!value.is_string())
        throw ModelError (path + " must be a string, but is " + shortDump (value));
    // A reference into the document, valid only while value lives.
    return value.get_ref<const std::string&>();
}
} // namespace nam::detail
