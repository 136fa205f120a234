/*
 * Renders a JsonValue either as one compact JSON line or as indented "key: value" text. ToText
 * walks objects through AppendText, which uses PlainText for every member that is neither an
 * object nor an array of objects.
 */
#include "cli/Json.h"

namespace zorvane::cli {
namespace {

// Strings come out without quotes. Arrays join their items' plain text by single spaces, and
// nested arrays flatten, so [1,[2,3]] gives "1 2 3". Numbers, booleans, null and objects use their
// JSON text.
std::string PlainText(const JsonValue& value)
{
    if (value.is_string())
        return value.get_ref<const std::string&>();
    if (value.is_array()) {
        std::string joined;
        for (const JsonValue& item : value)
            joined += (joined.empty() ? "" : " ") + PlainText(item);
        return joined;
    }
    return ToJson(value);
}

// Only the first item is checked. An empty array counts as plain and prints as an empty value
// after "key: ".
bool IsObjectArray(const JsonValue& value) { return value.is_array() && !value.empty() && value.front().is_object(); }

void AppendText(std::string& out, const JsonValue& object, const std::string& indent)
{
    for (const auto& [key, member] : object.items()) {
        if (member.is_object()) {
            out += indent + key + ":\n";
            AppendText(out, member, indent + "  ");
        } else if (IsObjectArray(member)) {
            out += indent + key + ":\n";
            for (const JsonValue& item : member) {
                std::string line;
                for (const auto& [itemKey, itemValue] : item.items())
                    line += "  " + itemKey + ": " + PlainText(itemValue);
                out += indent + "  -" + line + "\n";
            }
        } else {
            out += indent + key + ": " + PlainText(member) + "\n";
        }
    }
}

}  // namespace

std::string ToJson(const JsonValue& value)
{
    // Indent -1 gives no newlines or indentation. ensure_ascii false keeps UTF-8 as it is, and the
    // replace handler substitutes invalid bytes instead of throwing.
    return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

std::string ToText(const JsonValue& value)
{
    if (value.is_object()) {
        std::string out;
        AppendText(out, value, "");
        return out;
    }
    // A top-level value that is not an object becomes a single line.
    return PlainText(value) + "\n";
}

}  // namespace zorvane::cli
