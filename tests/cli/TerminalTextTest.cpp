#include "cli/TerminalText.h"

#include <gtest/gtest.h>

namespace zorvane::cli {
namespace {

TEST(TerminalText, ControlCharactersAreShownAndEverythingElsePasses)
{
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"ZV-IR65T", "ZV-IR65T"},
        {"model: 触摸框\tA\nB\n", "model: 触摸框\tA\nB\n"},   // line breaks, tabs and CJK pass
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},               // a window title change
        {"12\r34\b5", "12\\x0d34\\x085"},                         // rewriting the line
        {std::string_view("a\0b", 3), "a\\x00b"},
        {"\x7f", "\\x7f"},
        {"\xc2\x9b" "2J", "\\u009b2J"},                          // C1 control sequence introducer
        {"\xc2\xa0\xc2\x80", "\xc2\xa0\\u0080"},                 // no-break space passes, U+0080 does not
        {"\xc2", "\xc2"},                                       // a cut-off character stays as it was
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerminalSafe(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace zorvane::cli
