// Any bytes as a diagnostic recording: the parser must take everything without a crash, and every
// recording it accepts must survive being written and read again line for line.

#include "recording/RecordingFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvane::recording;
    const auto parsed = ParseRecording({reinterpret_cast<const char*>(data), size});
    const auto* recording = std::get_if<Recording>(&parsed);
    if (!recording)
        return 0;
    std::string written = EncodeHeader(recording->header) + '\n';
    for (const RecordingLine& line : recording->lines)
        written += EncodeEvent(line.event) + '\n';
    const auto again = ParseRecording(written);
    const auto* reread = std::get_if<Recording>(&again);
    if (!reread || reread->header != recording->header || reread->lines.size() != recording->lines.size())
        __builtin_trap();
    for (std::size_t i = 0; i < reread->lines.size(); ++i)
        if (!(reread->lines[i].event == recording->lines[i].event))
            __builtin_trap();
    return 0;
}
