#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace zorvane {

// Every exchange with the frame is one 64-byte HID report in each direction. Byte 0 carries the
// report id exactly as the device sends it: 0xFD from the normal firmware, 0xFB from the bootloader.
inline constexpr std::size_t kReportSize = 64;
using Report = std::array<std::uint8_t, kReportSize>;

inline constexpr std::uint8_t kNormalHeader = 0xFD;
inline constexpr std::uint8_t kBootloaderHeader = 0xFB;

// Multi-byte fields are little-endian, except the calibration coordinates.
inline std::uint16_t Le16(const Report& report, std::size_t at)
{
    return static_cast<std::uint16_t>(report[at] | (report[at + 1] << 8));
}

inline bool HasValidHeader(const Report& report)
{
    return report[0] == kNormalHeader || report[0] == kBootloaderHeader;
}

// The first half of the reply-recognition rule: the report repeats the request's command with the reply
// code (sub-command + 0x80, 2, or the sub-command itself).
inline bool AnswersCommand(const Report& reply, const Report& request)
{
    const int subCommand = request[2];
    return reply[1] == request[1] && (reply[2] == subCommand + 0x80 || reply[2] == 2 || reply[2] == subCommand);
}

// A reply that names the request's command and sub-command in bytes 5 and 6; its byte 2 carries a status
// code instead of the reply code.
inline bool IsStatusReply(const Report& reply, const Report& request)
{
    return reply[5] == request[1] && reply[6] == request[2];
}

// Request bytes that the reply to a command repeats at the same offsets (a signal chunk's selector and
// first index). They tell the reply to one request from the reply to an earlier one of the same command.
struct ReplyEcho {
    std::uint8_t first = 0;
    std::uint8_t length = 0;  // 0: the reply repeats nothing

    bool operator==(const ReplyEcho&) const = default;
};

inline bool RepeatsEcho(const Report& reply, const Report& request, ReplyEcho echo)
{
    const std::size_t first = std::min<std::size_t>(echo.first, kReportSize);
    const std::size_t last = std::min<std::size_t>(first + echo.length, kReportSize);
    return std::equal(reply.begin() + first, reply.begin() + last, request.begin() + first);
}

// The reply-recognition rule: a command report answers the waiting request when it answers its command
// (repeating the request bytes `echo` names), or when it is a status reply to it.
inline bool IsReplyTo(const Report& reply, const Report& request, ReplyEcho echo = {})
{
    return (AnswersCommand(reply, request) && RepeatsEcho(reply, request, echo)) || IsStatusReply(reply, request);
}

}  // namespace zorvane
