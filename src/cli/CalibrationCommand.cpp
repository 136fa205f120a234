/*
 * Implements the calibration command by driving a CalibrationPageModel the way the calibration
 * page would. Each action builds a fresh model on the device protocol, connects to the frame and
 * queries its kind, which also fetches its record, then runs the page operation. The model's
 * message is turned into an exit outcome, or the model's description is emitted. RunCalibration
 * picks the action from the first operand and checks the operand count. Import reads and checks
 * the file before contacting the frame.
 */
#include "calibration/CalibrationPageModel.h"
#include "calibration/CalibrationText.h"
#include "cli/Command.h"
#include "cli/Describe.h"
#include "cli/Frame.h"

#include <optional>
#include <system_error>

namespace zorvane::cli {
namespace {

// The model reports its kind as a plain integer; this is the value that means two-point.
constexpr std::int32_t kTwoPoint = static_cast<std::int32_t>(CalibrationKind::TwoPoint);

JsonValue Section(const CalibrationSectionText& section)
{
    // The device id is UTF-16 in the model and is converted for the JSON output.
    return JsonValue::object({{"deviceId", Utf8(section.deviceId)}, {"data", section.data}});
}

Outcome Refused(std::string message) { return {ExitCode::Refused, std::move(message)}; }

// What went wrong with the frame in the model's last operation; nothing when all went well.
std::optional<Outcome> FrameFault(const CalibrationPageModel& model)
{
    // FetchFirst is mapped to a fetch failure: export reaches BeginExport only after the two-point
    // check, so a missing record means the fetch failed.
    switch (model.message()) {
    case CalibrationMessage::None:
        return std::nullopt;
    case CalibrationMessage::FetchFailed:
    case CalibrationMessage::FetchFirst:
        return Refused("fetching the frame's calibration data failed");
    case CalibrationMessage::ConnectDevice:
        return Refused("the frame did not answer the calibration kind request");
    case CalibrationMessage::ImportFailed:
        return Refused("the frame refused the calibration data");
    case CalibrationMessage::ResetFailed:
        return Refused("the frame refused the calibration reset");
    case CalibrationMessage::ExportFailed:
    case CalibrationMessage::OpenFailed:
    case CalibrationMessage::BadFormat:
    case CalibrationMessage::ChooseFile:
        // All file-side messages share one exit code; Export and Import give more specific texts
        // themselves before reaching this.
        return Outcome{ExitCode::BadFile, "calibration file fault"};
    }
    // Reached only for a value outside the enumerators.
    return Outcome{ExitCode::Failure, "unexpected calibration state"};
}

// Identifies the frame, then asks for its kind and record as the page does when it is shown.
std::optional<Outcome> OpenModel(CalibrationPageModel& model)
{
    DeviceInfo info;
    // A failed connection ends here with the connection's own outcome, before any calibration
    // request.
    if (Outcome connected = ConnectFrame(info); !connected.ok())
        return connected;
    // For a two-point or nine-point kind, QueryKind also selects it again and fetches the record.
    // An unanswered query or selection therefore shows as ConnectDevice, and a failed fetch as
    // FetchFailed.
    model.QueryKind();
    return FrameFault(model);
}

std::optional<Outcome> RequireTwoPoint(const CalibrationPageModel& model, std::string_view what)
{
    if (model.kind() == kTwoPoint)
        return std::nullopt;
    return Refused(std::string(what) + " works on two-point calibration data; the frame uses " +
                   CalibrationKindName(model.kind()) + " (change it with 'calibration kind two-point')");
}

Outcome Show(const Invocation& invocation, CliIo& io)
{
    CalibrationPageModel model(GetDeviceProtocol());
    if (auto fault = OpenModel(model))
        return *fault;
    Emit(invocation, io, DescribeCalibration(model));
    return Outcome::Ok();
}

Outcome Kind(const Invocation& invocation, CliIo& io)
{
    std::optional<CalibrationKind> wanted;
    // operands[0] is 'kind'. The optional second names the kind and is checked before the frame is
    // touched.
    if (invocation.operands.size() > 1) {
        const std::string& word = invocation.operands[1];
        if (word == "two-point")
            wanted = CalibrationKind::TwoPoint;
        else if (word == "nine-point")
            wanted = CalibrationKind::NinePoint;
        else
            return UsageError("invalid calibration kind '" + word + "' (two-point or nine-point)");
    }
    CalibrationPageModel model(GetDeviceProtocol());
    if (auto fault = OpenModel(model))
        return *fault;
    if (wanted) {
        model.SelectKind(*wanted);
        // Tested before FrameFault, which would report this message as an unanswered kind query.
        if (model.message() == CalibrationMessage::ConnectDevice)
            return Refused("the frame refused the calibration kind " + invocation.operands[1]);
        if (auto fault = FrameFault(model))
            return *fault;
    }
    Emit(invocation, io, DescribeCalibration(model));
    return Outcome::Ok();
}

// A folder names where to put the file under the name the page proposes.
std::filesystem::path ExportPath(const std::filesystem::path& given, const std::u16string& proposed)
{
    std::error_code error;
    // The error_code form gives false instead of throwing for a missing path, so that path is
    // taken as the file name.
    if (!std::filesystem::is_directory(given, error))
        return given;
    // Example: a folder 'backup' and the help's proposed name Zorvane_<device id>.cdat give
    // backup/Zorvane_<device id>.cdat.
    return given / std::filesystem::path(Utf8(proposed));
}

// Why the file could not be written, as far as its folder tells: a missing folder is not made.
std::string CannotWrite(const std::filesystem::path& path)
{
    // "backup/" names a folder, "backup/x.cdat" a file in one.
    const std::filesystem::path folder = path.has_filename() ? path.parent_path() : path;
    std::error_code error;
    // Only a folder known not to exist gets its own text. A bare file name has an empty folder
    // and, like a failed existence check, gets the general text.
    if (!folder.empty() && !std::filesystem::exists(folder, error) && !error)
        return "cannot write " + path.string() + ": the folder " + folder.string() + " does not exist";
    return "cannot write " + path.string() + " (an existing file is left as it was)";
}

Outcome Export(const Invocation& invocation, CliIo& io)
{
    CalibrationPageModel model(GetDeviceProtocol());
    if (auto fault = OpenModel(model))
        return *fault;
    // Checked before BeginExport, so a refusal from BeginExport can only be the missing record.
    if (auto fault = RequireTwoPoint(model, "export"))
        return *fault;
    const std::optional<std::u16string> proposed = model.BeginExport();
    if (!proposed)
        return *FrameFault(model);
    const std::filesystem::path path = ExportPath(invocation.operands[1], *proposed);
    model.Export(path);
    // Only ExportFailed needs testing: BeginExport cleared the message line.
    if (model.message() == CalibrationMessage::ExportFailed)
        return {ExitCode::BadFile, CannotWrite(path)};
    Emit(invocation, io, JsonValue::object({{"exported", path.string()}, {"device", DescribeCalibration(model)}}));
    return Outcome::Ok();
}

Outcome Import(const Invocation& invocation, CliIo& io)
{
    CalibrationPageModel model(GetDeviceProtocol());
    // The file is checked before the frame is touched.
    const std::filesystem::path path = invocation.operands[1];
    // LoadFile sets OpenFailed or BadFormat; only a file read without error becomes the file
    // record checked next.
    model.LoadFile(path);
    if (model.message() == CalibrationMessage::OpenFailed)
        return {ExitCode::BadFile, "cannot open " + path.string()};
    if (model.message() == CalibrationMessage::BadFormat)
        return {ExitCode::BadFile, path.string() + ": not a calibration data file (wrong version or checksum)"};
    // A file that decoded well may still carry an empty device id; it is refused as a bad file.
    if (!HasDeviceId(model.fileRecord().deviceId))
        return {ExitCode::BadFile, path.string() + ": the file names no device (empty device id)"};
    // The kind query and fetch leave the file record loaded above in place, since only a file read
    // changes it.
    if (auto fault = OpenModel(model))
        return *fault;
    if (auto fault = RequireTwoPoint(model, "import"))
        return *fault;
    // Writes and commits the file record; a failed write or commit leaves ImportFailed for
    // FrameFault.
    model.Import();
    if (auto fault = FrameFault(model))
        return *fault;
    Emit(invocation, io,
         JsonValue::object(
             {{"imported", path.string()}, {"file", Section(model.fileSection())}, {"device", DescribeCalibration(model)}}));
    return Outcome::Ok();
}

Outcome Reset(const Invocation& invocation, CliIo& io)
{
    CalibrationPageModel model(GetDeviceProtocol());
    if (auto fault = OpenModel(model))
        return *fault;
    // Works for any kind, unlike export and import.
    model.Reset();
    if (auto fault = FrameFault(model))
        return *fault;
    Emit(invocation, io, DescribeCalibration(model));
    return Outcome::Ok();
}

Outcome RunCalibration(const Invocation& invocation, CliIo& io)
{
    struct Action {
        std::string_view name;
        std::size_t operands;  // including the action's name; kind takes one or two
        Outcome (*run)(const Invocation&, CliIo&);
    };
    constexpr Action kActions[] = {
        {"show", 1, Show}, {"export", 2, Export}, {"import", 2, Import}, {"reset", 1, Reset}, {"kind", 2, Kind}};
    // No operands means 'show'.
    const std::string action = invocation.operands.empty() ? "show" : invocation.operands.front();
    for (const Action& each : kActions) {
        if (each.name != action)
            continue;
        // Counting an empty list as one lets the defaulted 'show' pass its count. Example:
        // 'calibration export' gives 1 < 2 and a usage error; 'calibration kind' also gives 1 < 2,
        // but its second operand is optional; 'calibration reset x' gives 2 > 1.
        const std::size_t given = std::max<std::size_t>(invocation.operands.size(), 1);
        const bool optionalSecond = each.name == "kind";
        if (given > each.operands || (given < each.operands && !optionalSecond))
            return UsageError("usage: zorvanectl calibration " + action + (each.operands == 2 ? " FILE" : ""));
        return each.run(invocation, io);
    }
    return UsageError("unknown calibration action '" + action + "'");
}

}  // namespace

const CommandSpec& CalibrationCommand()
{
    // Built once, on the first call. Its option list is empty, so only global options are accepted
    // with this command.
    static const CommandSpec command{
        "calibration",
        "show, export, import or reset the frame's calibration data; its kind",
        "Usage: zorvanectl [--simulated] [--json] calibration [show]\n"
        "       zorvanectl [--simulated] [--json] calibration export FILE|FOLDER\n"
        "       zorvanectl [--simulated] [--json] calibration import FILE\n"
        "       zorvanectl [--simulated] [--json] calibration reset\n"
        "       zorvanectl [--simulated] [--json] calibration kind [two-point|nine-point]\n"
        "\n"
        "show     the calibration kind and the frame's record (edges for two-point, the top-left and\n"
        "         bottom-right points for nine-point), with its device id <x receivers>-<y receivers>\n"
        "export   writes the two-point record to a calibration data file (.cdat, 56 bytes); the file is\n"
        "         replaced in one step, so a failure leaves an existing file as it was. Given a folder,\n"
        "         the file is named Zorvane_<device id>.cdat\n"
        "import   checks the file (version and checksum; a file without device id is refused) before\n"
        "         touching the frame, then writes it to the frame and makes the frame keep it\n"
        "reset    the frame discards its calibration; the record is read again\n"
        "kind     shows the kind, or tells the frame to use the one named\n"
        "\n"
        "Export and import need the two-point kind. Bad or unreadable files end with exit status 5.\n",
        {},
        RunCalibration,
    };
    return command;
}

}  // namespace zorvane::cli
