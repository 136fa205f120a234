/*
 * Drives zorvanectl. It parses the arguments, answers --version and then --help, and checks the
 * reset-simulation usage before any frame is touched. Run may first point the recording into a
 * report's folder, then plugs a FrameSource. If the source names a lock, the command runs while
 * FrameLock holds it, and RunCommand then calls keepSimulated. The source's Finish turns the
 * command's outcome into the final one. Finish maps that outcome to the exit status, and with
 * --json also to a JSON error line.
 */
#include "cli/Zorvanectl.h"

#include "cli/Arguments.h"
#include "cli/FrameSource.h"
#include "cli/TerminalText.h"
#include "platform/linux/FrameLock.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#ifndef ZORVANE_VERSION
// Printed by --version when the build defines no version.
#define ZORVANE_VERSION "unknown"
#endif


namespace zorvane::cli {
namespace {

// Answered here rather than by a `run` of its own: it needs the platforms, not a frame.
const CommandSpec& ResetSimulationCommand()
{
    // Built once, on the first call. It names the file through kKeptSimulationFile, the constant
    // that main also uses for the kept file.
    static const std::string help =
        "Usage: zorvanectl --simulated reset-simulation\n"
        "\n"
        "The simulated frame keeps what the commands change (firmware, calibration, settings, a restart\n"
        "into its bootloader) from one run to the next, in $XDG_RUNTIME_DIR/" + std::string(kKeptSimulationFile) +
        ",\nuntil this command or a reboot brings back the frame as delivered.\n";
    // Its `run` is null: RunCommand recognises this command by address and answers it before
    // calling `run`.
    static const CommandSpec command{
        "reset-simulation", "the simulated frame back as delivered (with --simulated only)", help, {}, nullptr};
    return command;
}

const std::array<const CommandSpec*, 7>& Commands()
{
    // The array's size must match its seven entries. This order is the order of the overview's
    // command list, and ParseArguments and Find search the same array.
    static const std::array<const CommandSpec*, 7> commands = {
        &InfoCommand(),     &CalibrationCommand(), &SettingsCommand(),        &SignalCommand(),
        &FirmwareCommand(), &ReportCommand(),      &ResetSimulationCommand()};
    return commands;
}

const CommandSpec* Find(const std::string& name)
{
    // A linear search for an exact name. It returns nullptr for a name no command has, such as an
    // empty one.
    for (const CommandSpec* command : Commands())
        if (command->name == name)
            return command;
    return nullptr;
}

std::string Overview()
{
    std::string text =
        "Usage: zorvanectl [--simulated] [--json] [--record FILE] COMMAND [ARGS...]\n"
        "       zorvanectl --replay FILE [--loose] [--fast] [--json] COMMAND [ARGS...]\n"
        "       zorvanectl COMMAND --help\n"
        "\n"
        "The Zorvane service tool without a window: identify an infrared touch frame, back up and restore\n"
        "its calibration, read and change its settings, diagnose weak receivers and flash its firmware.\n"
        "\n"
        "Commands:\n";
    // If reset-simulation (16 characters) is the longest name, every name is padded to 18 columns,
    // so the summaries line up.
    std::size_t width = 0;
    for (const CommandSpec* command : Commands())
        width = std::max(width, command->name.size());
    for (const CommandSpec* command : Commands()) {
        std::string name(command->name);
        name.resize(width + 2, ' ');
        text += "  " + name + std::string(command->summary) + "\n";
    }
    text +=
        "\n"
        "Options:\n"
        "  --simulated  use the built-in simulated frame instead of the hidraw devices; it keeps what\n"
        "               the commands change from one run to the next (see reset-simulation)\n"
        "  --json       results as one line of JSON on standard output (failures too: {\"error\", \"exit\"})\n"
        "  --record FILE\n"
        "               records everything that crosses the HID seam while the command runs into FILE, a\n"
        "               new file only this user may read, for the frame maker's support (it holds the\n"
        "               frame's reports, no file names and nothing of the environment)\n"
        "  --replay FILE\n"
        "               plays the recording FILE as the frame: every request must be the next recorded\n"
        "               one, or the replay stops and says where (exit status 9)\n"
        "  --loose      with --replay: answer each request from the first unused recorded exchange with the\n"
        "               same bytes, in any order\n"
        "  --fast       with --replay: every answer at once instead of after its recorded delay\n"
        "  -h, --help   this text, or a command's own with COMMAND --help\n"
        "  --version    the program's version\n"
        "\n"
        "Results go to standard output, messages and progress to standard error. While a command runs\n"
        "it holds the frame: the window program (zorvane) started meanwhile says so and ends, another\n"
        "zorvanectl is refused, and so is a frame the window program holds (exit status 7).\n"
        "\n";
    text += ExitCodeHelp();
    return text;
}

int Finish(const Invocation& invocation, CliIo& io, const Outcome& outcome)
{
    // On success nothing more is printed.
    if (outcome.ok())
        return 0;
    // A failure always goes to standard error. With --json it is also written to standard output
    // as one JSON line holding the message and the exit status.
    io.err << "zorvanectl: " << outcome.message << "\n";
    if (invocation.json)
        io.out << ToJson(JsonValue::object({{"error", outcome.message}, {"exit", static_cast<int>(outcome.code)}}))
               << "\n";
    return static_cast<int>(outcome.code);
}

Outcome ResetSimulation(const Invocation& invocation, CliIo& io, const CliPlatforms& platforms)
{
    // An empty function means this build keeps nothing. That is reported apart from a removal that
    // failed.
    if (!platforms.forgetSimulated)
        return {ExitCode::Failure, "this zorvanectl keeps no simulated frame between runs"};
    if (!platforms.forgetSimulated())
        return {ExitCode::Failure, "the kept simulated frame cannot be removed"};
    Emit(invocation, io, JsonValue::object({{"simulatedFrame", "as delivered"}}));
    return Outcome::Ok();
}

// The command itself, and what the simulated frame is left with kept for the next run.
Outcome RunCommand(const Invocation& invocation, CliIo& io, const CommandSpec& command, const CliPlatforms& platforms)
{
    // Compared by address: the static spec is the only instance.
    if (&command == &ResetSimulationCommand())
        return ResetSimulation(invocation, io, platforms);
    Outcome outcome = command.run(invocation, io);
    // Runs whatever the command's outcome, while the caller's lock is still held. Its warnings go
    // to standard error and never change the outcome.
    if (invocation.simulated && platforms.keepSimulated)
        for (const std::string& warning : platforms.keepSimulated())
            io.err << "zorvanectl: warning: " << warning << "\n";
    return outcome;
}

// Takes the frame's lock (a replay touches no frame) and runs the command while holding it.
Outcome RunHoldingTheFrame(const Invocation& invocation, CliIo& io, const CommandSpec& command,
                           FrameSource& source, const CliPlatforms& platforms)
{
    // With no lock name, no lock is taken and `command.run` is called directly, so keepSimulated
    // is not called on this path.
    if (source.lockName().empty())
        return command.run(invocation, io);
    // Held until this function returns, so the lock also covers RunCommand's keepSimulated.
    const FrameLock lock(source.lockName(), "zorvanectl");
    switch (lock.state()) {
    case FrameLock::State::Held: {
        // An empty holder name is reported as "another program".
        const std::string holder = lock.holder().empty() ? "another program" : lock.holder();
        return {ExitCode::FrameBusy, "the frame is in use by " + holder + "; try again once it has finished"};
    }
    case FrameLock::State::Unavailable:
        // The command still runs, without a lock.
        io.err << "zorvanectl: warning: the frame lock cannot be taken; nothing keeps another program off the frame\n";
        break;
    case FrameLock::State::Acquired:
        break;
    }
    return RunCommand(invocation, io, command, platforms);
}

// `report DIR --record` records into the report's folder.
std::optional<Outcome> RecordIntoTheFolder(Invocation& invocation)
{
    // Only the `report DIR --record` form with exactly one operand applies; every other invocation
    // passes through unchanged.
    if (invocation.command != ReportCommand().name || !invocation.Has("--record") || invocation.operands.size() != 1)
        return std::nullopt;
    // A FILE after --record or a replay conflicts with recording into the folder.
    if (!invocation.record.empty() || !invocation.replay.empty())
        return UsageError("report --record puts the recording into the folder: leave out --record FILE and --replay");
    std::error_code error;
    // The error_code overload keeps a failure from throwing; its result is not examined here.
    std::filesystem::create_directories(invocation.operands.front(), error);
    // For `report out --record` the recording goes to out/ followed by kReportRecording.
    invocation.record = (std::filesystem::path(invocation.operands.front()) / kReportRecording).string();
    return std::nullopt;
}

Outcome Run(Invocation invocation, CliIo& io, const CommandSpec& command, const CliPlatforms& platforms)
{
    if (auto refused = RecordIntoTheFolder(invocation))
        return *refused;
    SetFirmwarePlatform(platforms.firmware);
    auto plugged = FrameSource::Plug(invocation, io, platforms);
    // Plug yields either a failed Outcome or the source.
    if (auto* failed = std::get_if<Outcome>(&plugged))
        return std::move(*failed);
    // `plugged` owns the source and keeps it alive until Run returns.
    FrameSource& source = *std::get<std::unique_ptr<FrameSource>>(plugged);
    // The command's outcome passes through the source's Finish, and that result is returned.
    return source.Finish(RunHoldingTheFrame(invocation, io, command, source, platforms), io);
}

}  // namespace

void Emit(const Invocation& invocation, CliIo& io, const JsonValue& result)
{
    // JSON results are never escaped. Text is passed through TerminalSafe only when standard
    // output is a terminal, so piped text keeps the frame's bytes.
    if (invocation.json)
        io.out << ToJson(result) << "\n";
    else
        io.out << (io.outTerminal ? TerminalSafe(ToText(result)) : ToText(result));
    // Flushed after every result.
    io.out << std::flush;
}

int RunZorvanectl(const std::vector<std::string>& args, CliIo& io, const CliPlatforms& platforms)
{
    const auto parsed = ParseArguments(args, Commands());
    // A parse error ends the run with the usage status before --version or --help is looked at.
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        io.err << "zorvanectl: " << *error << "\nTry 'zorvanectl --help'.\n";
        return static_cast<int>(ExitCode::Usage);
    }
    const Invocation& invocation = std::get<Invocation>(parsed);
    // --version is answered before --help and before any command check.
    if (invocation.version) {
        io.out << "zorvanectl " << ZORVANE_VERSION << "\n";
        return 0;
    }
    const CommandSpec* command = Find(invocation.command);
    if (invocation.help) {
        // With a known command, its help is followed by the exit-status table; otherwise the
        // overview is printed.
        io.out << (command ? std::string(command->help) + "\n" + std::string(ExitCodeHelp()) : Overview());
        return 0;
    }
    if (!command) {
        io.err << "zorvanectl: no command given\nTry 'zorvanectl --help'.\n";
        return static_cast<int>(ExitCode::Usage);
    }
    // reset-simulation is accepted only with --simulated and no operands.
    if (command == &ResetSimulationCommand() && (!invocation.simulated || !invocation.operands.empty())) {
        io.err << "zorvanectl: usage: zorvanectl --simulated reset-simulation\n";
        return static_cast<int>(ExitCode::Usage);
    }
    // Run's outcome is turned into the exit status by Finish.
    return Finish(invocation, io, Run(invocation, io, *command, platforms));
}

}  // namespace zorvane::cli
