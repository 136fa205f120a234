/*
 * Checks the command-line parser and the two output writers. The parser runs against a single
 * command spec, "settings", with one option that takes a value and one that does not; its handler
 * does nothing, so only parsing is checked, including the reasons given for refused lines. The
 * JSON writer is checked for escaping and byte repair, and the text writer for its layout of
 * objects and arrays.
 */
#include "cli/Arguments.h"
#include "cli/Json.h"

#include <gtest/gtest.h>

namespace zorvane::cli {
namespace {

Outcome Nothing(const Invocation&, CliIo&) { return Outcome::Ok(); }

// Judging by the cases below, the second field of each option pair says whether it takes a value:
// "--rotation=90" is accepted while "--csv=yes" is refused.
const CommandSpec kSettings{"settings", "", "", {{"--rotation", true}, {"--csv", false}}, Nothing};
const CommandSpec* const kCommands[] = {&kSettings};

TEST(Arguments, GlobalSwitchesAnywhereOptionsInBothFormsAndOperandsAfterTheDoubleDash)
{
    // "--json" before the command and "--simulated" after it both set their flags; the
    // "--rotation" after "--" stays an operand and is not parsed as an option.
    const auto parsed =
        ParseArguments({"--json", "settings", "--rotation=90", "--simulated", "--csv", "--", "--rotation"}, kCommands);
    ASSERT_TRUE(std::holds_alternative<Invocation>(parsed)) << std::get<std::string>(parsed);
    const Invocation& invocation = std::get<Invocation>(parsed);
    EXPECT_TRUE(invocation.json);
    EXPECT_TRUE(invocation.simulated);
    EXPECT_EQ(invocation.options.at("--rotation"), "90");
    EXPECT_TRUE(invocation.Has("--csv"));
    EXPECT_EQ(invocation.operands, std::vector<std::string>{"--rotation"});

    // In the spaced form the following word is taken as the value even when it starts with "-", so
    // "-90" is not refused as an unknown option.
    const auto spaced = ParseArguments({"settings", "--rotation", "-90"}, kCommands);
    ASSERT_TRUE(std::holds_alternative<Invocation>(spaced));
    EXPECT_EQ(std::get<Invocation>(spaced).options.at("--rotation"), "-90");  // a value may look like an option
}

TEST(Arguments, WrongLinesAreRefusedWithTheirReason)
{
    // Each case pairs a refused line with a part of the message it must produce; the first shows
    // that an option is known only after its command has been named.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--rotation", "90", "settings"}, "unknown option '--rotation'"},  // before its command
        {{"settings", "--rotation"}, "needs a value"},
        {{"settings", "--csv=yes"}, "takes no value"},
        {{"settings", "--bogus"}, "unknown option '--bogus' for 'settings'"},
        {{"flash"}, "unknown command 'flash'"},
    };
    for (const auto& [args, reason] : cases) {
        const auto parsed = ParseArguments(args, kCommands);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << reason;
        EXPECT_NE(std::get<std::string>(parsed).find(reason), std::string::npos) << std::get<std::string>(parsed);
    }
}

TEST(Json, TextsAreEscapedUtf8PassesThroughAndOtherBytesAreReplaced)
{
    const JsonValue value = JsonValue::object({{"path", "a\"b\\c\nd\x01"}, {"board", "[X:64·Y:48]"},
                                               {"list", JsonValue::array({1, true, nullptr})}});
    EXPECT_EQ(ToJson(value), "{\"path\":\"a\\\"b\\\\c\\nd\\u0001\",\"board\":\"[X:64·Y:48]\",\"list\":[1,true,null]}");
    // A frame's text that is not UTF-8 still gives a line a JSON reader takes.
    EXPECT_EQ(ToJson(JsonValue::object({{"model", "ZV\xB0\xA1"}})), "{\"model\":\"ZV\xEF\xBF\xBD\xEF\xBF\xBD\"}");
}

TEST(Json, TextLinesIndentObjectsJoinPlainArraysAndGiveEachObjectOfAnArrayALine)
{
    const JsonValue value = JsonValue::object(
        {{"settings", JsonValue::object({{"rotation", "90"}, {"reverse", "off"}})},
         {"xBoards", JsonValue::array({64, 64, 32})},
         {"changes", JsonValue::array({JsonValue::object({{"setting", "rotation"}, {"accepted", true}})})},
         {"missing", nullptr}});
    // Nested objects are indented by two spaces, arrays of plain values are joined by single
    // spaces, each object in an array gets a "-" line with its fields separated by two spaces, and
    // null is written as "null".
    EXPECT_EQ(ToText(value), "settings:\n  rotation: 90\n  reverse: off\nxBoards: 64 64 32\nchanges:\n"
                             "  -  setting: rotation  accepted: true\nmissing: null\n");
}

}  // namespace
}  // namespace zorvane::cli
