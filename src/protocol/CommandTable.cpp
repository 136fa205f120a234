/*
 * Builds the frame's request reports: each command puts a header, command, sub-command and
 * qualifier in bytes 0..3 with a reply time-out, and the builders add a parameter at byte 5,
 * little-endian indices, big-endian calibration values, a reply echo or bootloader data. Ordinary
 * requests use the normal header, bootloader ones their own.
 */
#include "CommandTable.h"

#include <algorithm>

namespace zorvane::commands {
namespace {

// Only bytes 0..3 and the time-out are set here; every other byte keeps what a default Command
// holds.
Command Make(std::uint8_t header, std::uint8_t command, std::uint8_t subCommand, std::uint8_t qualifier = 0,
             int timeoutMs = kOrdinaryTimeoutMs)
{
    Command c;
    c.request[0] = header;
    c.request[1] = command;
    c.request[2] = subCommand;
    c.request[3] = qualifier;
    c.timeoutMs = timeoutMs;
    return c;
}

Command Normal(std::uint8_t command, std::uint8_t subCommand, std::uint8_t qualifier = 0,
               int timeoutMs = kOrdinaryTimeoutMs)
{
    return Make(kNormalHeader, command, subCommand, qualifier, timeoutMs);
}

// Byte 5 carries a command's single argument, such as a mode, a flag or a selector.
Command WithParameter(Command c, std::uint8_t parameter)
{
    c.request[5] = parameter;
    return c;
}

// Calibration coordinates are the one big-endian field of the protocol.
template <std::size_t N>
Command WithBigEndianValues(Command c, const std::array<std::uint16_t, N>& values)
{
    // Each value takes two bytes from byte 6 on, high byte first: a first value of 0x1234 gives
    // byte 6 = 0x12 and byte 7 = 0x34, and the next value goes to bytes 8 and 9.
    for (std::size_t i = 0; i < N; ++i) {
        c.request[6 + 2 * i] = static_cast<std::uint8_t>(values[i] >> 8);
        c.request[7 + 2 * i] = static_cast<std::uint8_t>(values[i]);
    }
    return c;
}

// A chunk's reply repeats the selector and the first index (bytes 5..7), so that a late or repeated
// reply to one chunk is never read as the next one.
constexpr ReplyEcho kSignalChunkEcho{5, 3};

constexpr std::uint8_t kTwoPoint = static_cast<std::uint8_t>(CalibrationKind::TwoPoint);
constexpr std::uint8_t kNinePoint = static_cast<std::uint8_t>(CalibrationKind::NinePoint);

}  // namespace

Command GetDeviceIdentity() { return Normal(command_code::kIdentity, 0x00); }
Command GetModelName() { return Normal(command_code::kIdentity, 0x01); }
Command GetFrameLayout() { return Normal(command_code::kLayout, 0x00); }
Command GetAxisParameters() { return Normal(command_code::kAxisAndPower, 0x10); }

Command ReadSignalChunk(std::uint8_t selector, std::uint16_t firstIndex, std::uint16_t count)
{
    // Chunk reads get a 2000 ms time-out instead of the ordinary one, with the selector at byte 5.
    Command c = WithParameter(Normal(command_code::kLayout, 0x01, 0, 2000), selector);
    // Index and count are little-endian, unlike calibration values: firstIndex 0x0102 gives byte 6
    // = 0x02 and byte 7 = 0x01.
    c.request[6] = static_cast<std::uint8_t>(firstIndex);
    c.request[7] = static_cast<std::uint8_t>(firstIndex >> 8);
    c.request[8] = static_cast<std::uint8_t>(count);
    c.request[9] = static_cast<std::uint8_t>(count >> 8);
    c.echo = kSignalChunkEcho;
    return c;
}

Command ReadTwoPointCalibration() { return Normal(command_code::kCalibration, 0x03, kTwoPoint); }
Command ReadNinePointCalibration() { return Normal(command_code::kCalibration, 0x03, kNinePoint); }

Command WriteTwoPointCalibration(const std::array<std::uint16_t, kTwoPointValues>& corners)
{
    return WithBigEndianValues(Normal(command_code::kCalibration, 0x01, kTwoPoint), corners);
}

Command WriteNinePointCalibration(const std::array<std::uint16_t, kNinePointValues>& points)
{
    return WithBigEndianValues(Normal(command_code::kCalibration, 0x01, kNinePoint), points);
}

Command CommitTwoPointCalibration() { return Normal(command_code::kCalibration, 0x02, kTwoPoint); }
Command CommitNinePointCalibration() { return Normal(command_code::kCalibration, 0x02, kNinePoint); }
Command ResetCalibration() { return Normal(command_code::kCalibration, 0x04); }
Command GetCalibrationKind() { return Normal(command_code::kCalibration, 0x05); }

Command SetCalibrationKind(CalibrationKind kind)
{
    return WithParameter(Normal(command_code::kCalibration, 0x06), static_cast<std::uint8_t>(kind));
}

Command GetRotation() { return Normal(command_code::kOrientation, 0x02); }
Command SetRotation(std::uint8_t rotationIndex)
{
    // Unlike the other setters, this one also puts 0x02 in the qualifier byte beside the index at
    // byte 5.
    return WithParameter(Normal(command_code::kOrientation, 0x00, 0x02), rotationIndex);
}
Command GetReverse() { return Normal(command_code::kOrientation, 0x04); }
Command SetReverse(std::uint8_t reversed) { return WithParameter(Normal(command_code::kOrientation, 0x05), reversed); }
Command GetTouchMode() { return Normal(command_code::kTouchMode, 0x04); }
Command SetTouchMode(std::uint8_t mode) { return WithParameter(Normal(command_code::kTouchMode, 0x00), mode); }
Command SetLed(std::uint8_t on) { return WithParameter(Normal(command_code::kAxisAndPower, 0x08), on); }
Command Initialise() { return Normal(command_code::kMaintenance, 0x09, 0, 8000); }
Command CommandA212(std::uint8_t closing) { return WithParameter(Normal(command_code::kMaintenance, 0x12), closing); }
Command Command04(std::uint8_t closing) { return Normal(command_code::kTouchControl, closing); }
Command EnterBootloader() { return WithParameter(Normal(command_code::kAxisAndPower, 0x00), 1); }

Command BootloaderProbe() { return Make(kBootloaderHeader, command_code::kBootloader, 0x00, 0, 1000); }

Command BootloaderBegin(std::span<const std::uint8_t> image)
{
    Command c = Make(kBootloaderHeader, command_code::kBootloader, 0x01, 0, 10000);
    // An offset past the end of the image yields 0, so a short or empty image still builds a
    // request.
    const auto at = [&](std::size_t offset) { return offset < image.size() ? image[offset] : std::uint8_t{0}; };
    // Byte 5 takes image byte 0x45, bytes 6..8 take 0x42..0x44, and bytes 9..28 take the 20 bytes
    // from 0x46 on.
    c.request[5] = at(0x45);
    for (std::size_t i = 0; i < 3; ++i)
        c.request[6 + i] = at(0x42 + i);
    for (std::size_t i = 0; i < 20; ++i)
        c.request[9 + i] = at(0x46 + i);
    return c;
}

Command BootloaderData(std::size_t packetIndex, std::span<const std::uint8_t, kBootloaderPacket> payload)
{
    Command c = Make(kBootloaderHeader, command_code::kBootloader, 0x02);
    // Only the low byte of the packet index is sent, so it wraps every 256 packets: packet 300
    // goes out as 44.
    c.request[5] = static_cast<std::uint8_t>(packetIndex & 0xFF);
    c.request[6] = static_cast<std::uint8_t>(kBootloaderPacket);
    // The payload starts at byte 8, after byte 6, which holds kBootloaderPacket; byte 7 stays as
    // Make left it.
    std::copy(payload.begin(), payload.end(), c.request.begin() + 8);
    return c;
}

Command BootloaderFinish() { return Make(kBootloaderHeader, command_code::kBootloader, 0x03, 0, 2000); }

}  // namespace zorvane::commands
