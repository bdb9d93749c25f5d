#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Typed reads of model-file fields. Every failure throws nam::ModelError with the field's path
// (such as config.layers[0].dilations[3]) so a broken file says where it is broken.
namespace nam::detail
{
std::string memberPath (const std::string& objectPath, const char* key);
std::string elementPath (const std::string& arrayPath, std::size_t index);

// True when the key is missing or holds null.
bool isAbsent (const nlohmann::json& object, const char* key);

const nlohmann::json& requireMember (const nlohmann::json& object, const char* key, const std::string& objectPath);
void requireObject (const nlohmann::json& value, const std::string& path);
void requireArray (const nlohmann::json& value, const std::string& path);

// An integer in [minimum, maximum].
int readInt (const nlohmann::json& value, const std::string& path, int minimum, int maximum);
bool readBool (const nlohmann::json& value, const std::string& path);
double readNumber (const nlohmann::json& value, const std::string& path);
const std::string& readString (const nlohmann::json& value, const std::string& path);
} // namespace nam::detail
