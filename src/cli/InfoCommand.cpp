/*
 * Runs the `info` sub-command: it rejects operands, identifies the frame through ConnectFrame and
 * emits its identity. A failure returns ConnectFrame's outcome, and a frame waiting in its
 * bootloader also emits a one-field result. The command's spec is built once and shared.
 */
#include "cli/Command.h"
#include "cli/Describe.h"
#include "cli/Frame.h"

namespace zorvane::cli {
namespace {

Outcome RunInfo(const Invocation& invocation, CliIo& io)
{
    if (!invocation.operands.empty())
        return UsageError("'info' takes no operand");
    DeviceInfo info;
    if (Outcome connected = ConnectFrame(info); !connected.ok()) {
        // Only the bootloader case emits a result, so a script gets waitsInBootloader alongside
        // exit 8. Other failures emit nothing.
        if (connected.code == ExitCode::InBootloader)
            Emit(invocation, io, JsonValue::object({{"waitsInBootloader", true}}));
        return connected;
    }
    Emit(invocation, io, DescribeIdentity(info));
    return Outcome::Ok();
}

}  // namespace

const CommandSpec& InfoCommand()
{
    // The option list is empty, so `info` takes only the global switches.
    static const CommandSpec command{
        "info",
        "the frame's identification, as the home page shows it",
        "Usage: zorvanectl [--simulated] [--json] info\n"
        "\n"
        "Identifies the frame: model, firmware versions, identification code, maximum touch points, board\n"
        "layout (receivers per board along X and Y), build time, VID&PID and the interface path.\n"
        "A frame found waiting in its bootloader (an update left unfinished) is reported as\n"
        "'waitsInBootloader: true', with exit status 8.\n",
        {},
        RunInfo,
    };
    return command;
}

}  // namespace zorvane::cli
