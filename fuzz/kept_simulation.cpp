// Any bytes as the kept simulated frame's file: the reader must refuse or take them without harm,
// and whatever state it takes must come back the same through the text it writes. The bytes are
// also spliced into a valid state's text, so that the checks behind the first fields are reached.

#include "sim/KeptState.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void CheckOne(std::string_view text)
{
    zorvane::FrameState state;
    if (!zorvane::ApplyKeptStateText(text, state))
        return;
    const std::string written = zorvane::KeptStateText(state);
    zorvane::FrameState again;
    if (!zorvane::ApplyKeptStateText(written, again) || zorvane::KeptStateText(again) != written)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckOne(bytes);
    if (size < 2)
        return 0;
    static const std::string valid = zorvane::KeptStateText(zorvane::FrameState());
    const std::size_t at = (data[0] | data[1] << 8) % valid.size();
    const std::size_t cut = bytes.size() > 2 ? static_cast<std::uint8_t>(bytes[2]) % 8 : 0;  // bytes replaced there
    CheckOne(valid.substr(0, at) + std::string(bytes.substr(2)) + valid.substr(std::min(valid.size(), at + cut)));
    return 0;
}
