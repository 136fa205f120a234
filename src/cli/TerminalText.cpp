/*
 * Copies the text byte by byte into a new string. C0 controls other than the line break and the
 * tab, DEL, and C1 controls in their two-byte UTF-8 form become printable escapes; every other
 * byte is copied unchanged.
 */
#include "cli/TerminalText.h"

#include <cstdio>

namespace zorvane::cli {
namespace {

constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kC1Lead = 0xC2;  // U+0080..U+009F in UTF-8: C2 80..C2 9F
constexpr unsigned char kC1First = 0x80;
constexpr unsigned char kC1Last = 0x9F;

std::string Escaped(const char* format, unsigned char code)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, format, code);
    return escape;
}

}  // namespace

std::string TerminalSafe(std::string_view text)
{
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // At the last byte `next` is 0, so a C2 that ends the text is copied unchanged.
        const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == kDelete) {
            safe += Escaped("\\x%02x", byte);
        } else if (byte == kC1Lead && next >= kC1First && next <= kC1Last) {
            safe += Escaped("\\u%04x", next);
            ++i;
        } else {
            safe += static_cast<char>(byte);
        }
    }
    return safe;
}

}  // namespace zorvane::cli
