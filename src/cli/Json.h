#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace zorvane::cli {

// A value of zorvanectl's output: written as JSON with --json, as "key: value" lines otherwise.
// Objects keep the order their members were added in, so the output is stable.
using JsonValue = nlohmann::ordered_json;

// One line of JSON. Texts are UTF-8 and pass through unchanged except for the escapes JSON needs; a
// byte that is not UTF-8 becomes U+FFFD, so the line is always valid JSON.
std::string ToJson(const JsonValue& value);
// "key: value" lines; nested objects indent their members, arrays of plain values join by spaces,
// arrays of objects give one line per object.
std::string ToText(const JsonValue& value);

}  // namespace zorvane::cli
