/*
 * Runs the report command. It connects to the frame and gathers identity, settings, calibration,
 * each report direction's signal over several cycles and a second of pen tray reports into a
 * ServiceReport. It then writes report.json, a CSV and a PNG per direction, and report.html into
 * the folder, and prints a summary. Gather completes before WriteFolder, which only reads the
 * report. The charts are painted under the QGuiApplication that DrawCharts makes. Pen tray
 * counters are filled from the reader thread through OnPenTray and read back once the callback is
 * cleared.
 */
#include "calibration/CalibrationPageModel.h"
#include "cli/Command.h"
#include "cli/Describe.h"
#include "cli/Frame.h"
#include "cli/ServiceReport.h"
#include "link/DeviceChannel.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

namespace zorvane::cli {
namespace {

using namespace std::chrono_literals;

// How long the report listens for the pen tray's reports, which the frame sends only when a pen moves.
constexpr auto kPenTrayListen = 1s;

// Written by the reader thread through OnPenTray and read here, hence atomic; nothing in this file
// resets them.
std::atomic<int> penTrayReports{0};
std::array<std::atomic<int>, 6> penTraySlots{};

// The six states are stored before the count is raised, so a count above zero means the slots have
// been written.
void OnPenTray(int a, int b, int c, int d, int e, int f)  // reader thread: store and return
{
    const int slots[] = {a, b, c, d, e, f};
    for (std::size_t i = 0; i < penTraySlots.size(); ++i)
        penTraySlots[i] = slots[i];
    ++penTrayReports;
}

// Every DeviceInfo field: what `info` shows, then the rest the frame told.
JsonValue FullIdentity(const DeviceInfo& info)
{
    JsonValue identity = DescribeIdentity(info);
    // Gather builds the identity only after ConnectFrame succeeded, so this state is written as
    // fixed text.
    identity["firmwareState"] = "normal firmware";
    identity["identificationSuffix"] = info.identificationSuffix;
    identity["straightThreshold"] = info.straightThreshold;
    identity["obliqueThreshold"] = info.obliqueThreshold;
    identity["layoutParameters"] = info.layoutParams;
    identity["layoutByte36"] = info.layoutByte36;
    identity["layoutByte37"] = info.layoutByte37;
    // The three X and three Y parameters go out as arrays of three numbers each.
    identity["xParameters"] = std::array<std::int32_t, 3>{info.xParamA, info.xParamB, info.xParamC};
    identity["yParameters"] = std::array<std::int32_t, 3>{info.yParamA, info.yParamB, info.yParamC};
    return identity;
}

// Reads kReportCycles acquisitions of each kind, in kReportKinds' order, appending each to
// signal.cycles[kind]; with 3 kinds and 4 cycles that is 12 reads per direction. The first failing
// read ends everything and becomes the returned Outcome. nullopt means every read succeeded and
// weak and noise were filled.
std::optional<Outcome> ReadSignal(const DeviceInfo& info, DirectionSignal& signal)
{
    for (std::size_t kind = 0; kind < kReportKinds.size(); ++kind) {
        for (int cycle = 0; cycle < kReportCycles; ++cycle) {
            AxisSeries series;
            // A nonzero status is a failure. The message names direction and kind, e.g. "reading
            // the middle power signal".
            if (const LinkStatus status =
                    ReadOneAcquisition(GetDeviceProtocol(), kReportKinds[kind], signal.direction, info, series))
                return DeviceFailure(status, std::string("reading the ") + DirectionName(signal.direction) + " " +
                                                 KindName(kReportKinds[kind]) + " signal");
            signal.cycles[kind].push_back(std::move(series));
        }
    }
    // Weak receivers come from the last Value cycle only, while noise spans all Value cycles.
    // front() is the Value kind and holds kReportCycles series, because every read succeeded.
    const AxisSeries& last = signal.cycles.front().back();
    signal.weak = FindWeakReceivers(signal.direction, last.x, last.y, info);
    signal.noise = NoiseOf(signal.cycles.front());
    return std::nullopt;
}

void ListenToThePenTray(ServiceReport& report)
{
    // The callback is installed only for kPenTrayListen and cleared before the counts are read.
    GetDeviceChannel().penTrayCallback = OnPenTray;
    std::this_thread::sleep_for(kPenTrayListen);
    GetDeviceChannel().penTrayCallback = nullptr;
    report.penTrayReports = penTrayReports.load();
    for (std::size_t i = 0; i < penTraySlots.size(); ++i)
        report.penTraySlots[i] = penTraySlots[i].load();
}

// Returns the filled report or the first failing Outcome. A failed connection or signal read ends
// the gathering, but a failed settings read only leaves report.settings null.
std::variant<ServiceReport, Outcome> Gather()
{
    ServiceReport report;
    if (Outcome connected = ConnectFrame(report.info); !connected.ok())
        return connected;
    report.identity = FullIdentity(report.info);
    FrameSettings settings;
    if (ReadFrameSettings(GetDeviceProtocol(), settings) == link_status::kOk)
        report.settings = DescribeSettings(settings);
    // The calibration kind is queried before DescribeCalibration reads the model.
    CalibrationPageModel calibration(GetDeviceProtocol());
    calibration.QueryKind();
    report.calibration = DescribeCalibration(calibration);
    for (const ScanDirection direction : kReportDirections) {
        // Each DirectionSignal is added before its read, so report.signal keeps kReportDirections'
        // order.
        DirectionSignal& signal = report.signal.emplace_back();
        signal.direction = direction;
        if (auto failed = ReadSignal(report.info, signal))
            return *failed;
    }
    ListenToThePenTray(report);
    return report;
}

// Each file is replaced in one step: a failure leaves the one that was there.
bool WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    // QSaveFile writes to a temporary file and renames it only on commit. If any step fails, the
    // temporary is discarded on destruction and the old file stays.
    QSaveFile file(QString::fromStdString(path.string()));
    // A short write counts as failure, so the partial temporary is never committed.
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
           file.commit();
}

// The charts are drawn on an application object made just for them, on the offscreen platform.
std::vector<std::pair<std::string, std::vector<char>>> DrawCharts(const ServiceReport& report)
{
    // Qt keeps argc by reference and argv by pointer for the application's lifetime, so both are
    // writable locals here. "-platform offscreen" lets the images be painted without a display.
    int argc = 3;
    char name[] = "zorvanectl", option[] = "-platform", platform[] = "offscreen";
    char* argv[] = {name, option, platform, nullptr};
    // The application lives only in this function, so every ChartPng call below runs while it
    // exists.
    const QGuiApplication application(argc, argv);
    std::vector<std::pair<std::string, std::vector<char>>> charts;
    for (const DirectionSignal& signal : report.signal)
        charts.emplace_back(std::string("chart-") + DirectionName(signal.direction) + ".png", ChartPng(report, signal));
    return charts;
}

std::variant<std::vector<std::string>, Outcome> WriteFolder(const std::filesystem::path& folder,
                                                            const ServiceReport& report)
{
    // All files are built in memory first, so a chart that cannot be drawn ends the command before
    // any file is written.
    std::vector<std::pair<std::string, std::string>> files = {
        {"report.json", ReportJson(report).dump(2, ' ', false, JsonValue::error_handler_t::replace) + "\n"}};
    for (const DirectionSignal& signal : report.signal)
        files.emplace_back(std::string("signal-") + DirectionName(signal.direction) + ".csv", SignalCsv(signal));
    for (auto& [name, png] : DrawCharts(report)) {
        if (png.empty())
            return Outcome{ExitCode::Failure, "cannot draw " + name};
        files.emplace_back(name, std::string(png.begin(), png.end()));
    }
    files.emplace_back("report.html", ReportHtml(report));
    std::vector<std::string> written;
    // Files are written in list order. On a failure, those before it are already replaced and the
    // rest keep their old contents.
    for (const auto& [name, bytes] : files) {
        if (!WriteFile(folder / name, bytes))
            return Outcome{ExitCode::BadFile, "cannot write " + (folder / name).string()};
        written.push_back(name);
    }
    return written;
}

// For each direction, gives the weak receiver count and the largest noise over both axes, or 0
// when both are empty. recorded adds kReportRecording to the file list, since WriteFolder does not
// write it.
JsonValue Summary(const std::filesystem::path& folder, const std::vector<std::string>& files,
                  const ServiceReport& report, bool recorded)
{
    JsonValue weak = JsonValue::object(), noise = JsonValue::object();
    for (const DirectionSignal& signal : report.signal) {
        weak[DirectionName(signal.direction)] = signal.weak.size();
        // E.g. X noise {3, 7} and Y noise {5} give 7.
        noise[DirectionName(signal.direction)] =
            std::max(signal.noise.x.empty() ? 0 : *std::max_element(signal.noise.x.begin(), signal.noise.x.end()),
                     signal.noise.y.empty() ? 0 : *std::max_element(signal.noise.y.begin(), signal.noise.y.end()));
    }
    JsonValue listed = files;
    if (recorded)
        listed.push_back(kReportRecording);
    return JsonValue::object({{"folder", folder.string()},
                              {"files", std::move(listed)},
                              {"model", report.info.modelText},
                              {"firmwareVersion", report.info.firmwareVersionText},
                              {"weakReceivers", std::move(weak)},
                              {"largestNoise", std::move(noise)},
                              {"penTrayReports", report.penTrayReports}});
}

Outcome RunReport(const Invocation& invocation, CliIo& io)
{
    if (invocation.operands.size() != 1)
        return UsageError("usage: zorvanectl report DIR");
    const std::filesystem::path folder = invocation.operands.front();
    std::error_code error;
    // The error code keeps a failure from throwing. The is_directory check also catches a path
    // that names something other than a folder.
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
        return {ExitCode::BadFile, "cannot make the folder " + folder.string()};
    // The folder is made before the frame is contacted, so a bad DIR fails without touching the
    // frame.
    auto gathered = Gather();
    if (auto* failed = std::get_if<Outcome>(&gathered))
        return std::move(*failed);
    const ServiceReport& report = std::get<ServiceReport>(gathered);
    auto written = WriteFolder(folder, report);
    if (auto* failed = std::get_if<Outcome>(&written))
        return std::move(*failed);
    // The summary goes out through Emit, as JSON with --json or as "key: value" text otherwise.
    Emit(invocation, io, Summary(folder, std::get<std::vector<std::string>>(written), report, invocation.Has("--record")));
    return Outcome::Ok();
}

}  // namespace

const CommandSpec& ReportCommand()
{
    // Built once on the first call. --record is marked false, like the switches of the other
    // commands, so it takes no value.
    static const CommandSpec command{
        "report",
        "a service report for the frame maker's support, in a folder",
        "Usage: zorvanectl [--simulated] [--json] report DIR [--record]\n"
        "\n"
        "Gathers in one pass what the frame maker's support asks for first and writes it into the folder\n"
        "DIR (made when missing; the report's files in it are replaced, each in one step):\n"
        "  report.json          identity (every field the frame tells, firmware state), settings,\n"
        "                       calibration kind and record (two-point also as left/top/right/bottom),\n"
        "                       per scan direction the weak receivers (below twice the threshold, with\n"
        "                       board and position) and each receiver's noise (the spread of its value\n"
        "                       over 4 acquisition cycles), and the pen tray's states\n"
        "  signal-DIRECTION.csv every receiver's value, standard and power of each cycle, and its noise\n"
        "  chart-DIRECTION.png  the direction's chart as the signal page draws it: the last value cycle,\n"
        "                       the noise as its purple columns\n"
        "  report.html          all of it on one page, for any browser\n"
        "The pen tray is listened to for a second; a pen lifted or put back meanwhile shows.\n"
        "--record also records the session into DIR/recording.jsonl (see --record FILE).\n"
        "A frame waiting in its bootloader ends the report with exit status 8 and says so.\n",
        {{"--record", false}},
        RunReport,
    };
    return command;
}

}  // namespace zorvane::cli
