// zorvane-session: one whole service session, on the simulated frame with a recorder at its seams
// (--record FILE) or on a recording played as the frame (--replay FILE [--fast]), with everything the
// session learnt printed to standard output, so that a recorded run and its replay can be compared.
// --folder DIR is where the session's files go (a calibration export, a firmware image): the same
// folder for both runs, as their paths are part of the output.
//
// The session: zorvanectl's info, a settings change, a calibration fetch, export and import, one signal
// acquisition, and a whole firmware update with the frame's restart into its bootloader and back, run
// through zorvanectl's own commands; between them a two-point calibration run as the target screen makes
// it, and pen tray events the frame sends on its own. A replay that leaves its recording ends with
// zorvanectl's exit status 9 and its message.

#include "calibration/CalibrationRun.h"
#include "calibration/TwoPointTargets.h"
#include "cli/FrameSource.h"
#include "link/DeviceChannel.h"
#include "platform/linux/OwnExecutableName.h"
#include "platform/linux/ProcProcessList.h"
#include "platform/linux/RegularFileRead.h"
#include "protocol/CalibrationCommands.h"
#include "protocol/FirmwarePlatform.h"
#include "sim/FirmwareImages.h"
#include "sim/SimulatedHidBackend.h"
#include "sim/TouchModel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

namespace zorvane {
namespace {

using namespace std::chrono_literals;

constexpr ScreenSize kDisplay{1920, 1080};
constexpr int kTickLimit = 1000;
constexpr std::array<std::array<std::uint8_t, 6>, 3> kPenTray = {
    {{1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1}}};

// The pen tray's reports as the pen tray page takes them: on the reader thread, stored for the session.
std::atomic<int> penTrayReports{0};
std::array<std::atomic<int>, 6> penTraySlots{};

void OnPenTray(int a, int b, int c, int d, int e, int f)
{
    const int slots[] = {a, b, c, d, e, f};
    for (std::size_t i = 0; i < penTraySlots.size(); ++i)
        penTraySlots[i] = slots[i];
    ++penTrayReports;
}

// Runs one zorvanectl command in this process, on the frame the session plugged in.
int Command(const cli::CommandSpec& command, std::vector<std::string> operands,
            std::map<std::string, std::string> options = {})
{
    cli::Invocation invocation;
    invocation.json = true;
    invocation.command = std::string(command.name);
    invocation.operands = std::move(operands);
    invocation.options = std::move(options);
    std::ostringstream err;
    cli::CliIo io{std::cout, err, false};
    const cli::Outcome outcome = command.run(invocation, io);
    if (!outcome.ok())
        std::cout << command.name << " failed: " << outcome.message << "\n";
    return static_cast<int>(outcome.code);
}

std::array<std::uint16_t, 8> Corners(const TwoPointCalibration& record)
{
    const auto v = [](std::int32_t value) { return static_cast<std::uint16_t>(value); };
    return {v(record.left), v(record.top), v(record.right), v(record.top),
            v(record.right), v(record.bottom), v(record.left), v(record.bottom)};
}

// A two-point run on the target screen, a finger resting on each target. Where the frame puts the
// pointer is worked out from what the run read from and wrote to the frame, by the frame's touch model,
// so the fingers move alike whether the frame is simulated or replayed.
void CalibrateTwoPoint()
{
    DeviceProtocol& protocol = GetDeviceProtocol();
    TwoPointCalibration off;
    ReadTwoPointRecord(protocol, off);
    off.left += 9;  // a frame a little off its calibration
    off.bottom -= 6;
    WriteTwoPointRecord(protocol, off);

    FrameState world = SimulatedFrame().state();
    TwoPointRun run;
    if (run.Begin(protocol) != link_status::kOk) {
        std::cout << "two-point run: the frame did not answer\n";
        return;
    }
    world.settings.touchMode = touch_mode::kMouse;
    world.settings.rotation = static_cast<std::uint8_t>(run.session.orientation.rotation);
    world.settings.reversed = static_cast<std::uint8_t>(run.session.orientation.reversed);
    world.calibration.current.twoPoint = Corners(run.session.record);
    const auto pointer = [&](ScreenPoint finger) {
        return ReportedPointer(world, {static_cast<double>(finger.x), static_cast<double>(finger.y)})
            .value_or(ScreenPoint{});
    };
    int corrections = 0;
    for (const TwoPointTarget target : {TwoPointTarget::TopLeft, TwoPointTarget::BottomRight}) {
        const ScreenPoint finger = TargetCentre(target, kDisplay);
        ScreenPoint reported = pointer(finger);
        run.touch().Press(reported);
        TickOutcome outcome = TickOutcome::Idle;
        for (int i = 0; i < kTickLimit && outcome != TickOutcome::TargetReached && outcome != TickOutcome::Finish; ++i) {
            outcome = run.Tick(kDisplay);
            if (outcome == TickOutcome::WriteRecord) {
                run.WriteCorrection(protocol);
                world.calibration.current.twoPoint = Corners(run.session.record);
                ++corrections;
            }
            if (const ScreenPoint now = pointer(finger); now != reported) {
                reported = now;
                run.touch().Move(now);
            }
        }
        run.touch().Release();
        std::cout << "two-point target " << static_cast<int>(target) << ": "
                  << (outcome == TickOutcome::Finish ? "finished" : outcome == TickOutcome::TargetReached ? "reached" : "missed")
                  << "\n";
    }
    run.End(protocol, save_answer::kYes);
    const TwoPointCalibration& kept = run.session.record;
    std::cout << "two-point run: " << corrections << " corrections, kept " << kept.left << " " << kept.top << " "
              << kept.right << " " << kept.bottom << "\n";
}

// Three pen tray reports: sent by the simulated frame, played by a replay; the session waits for all
// (at most five seconds) and shows the last.
void PenTray(SimulatedHidBackend* frame)
{
    for (std::size_t i = 0; i < kPenTray.size(); ++i) {
        if (frame)
            frame->SendPenTray(kPenTray[i]);
        for (int wait = 0; penTrayReports.load() <= static_cast<int>(i) && wait < 5000; ++wait)
            std::this_thread::sleep_for(1ms);
    }
    std::cout << "pen tray reports " << penTrayReports.load() << ", slots";
    for (const auto& slot : penTraySlots)
        std::cout << " " << slot.load();
    std::cout << "\n";
}

std::filesystem::path WriteImage(const std::filesystem::path& folder)
{
    const auto image = ImageForFrame(SimulatedFrame().state(), 0x0320);
    const std::filesystem::path path = folder / "simulated-frame-0320.bin";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return path;
}

int Session(SimulatedHidBackend* frame, const std::filesystem::path& folder)
{
    // Registered from the start, as the pen tray page registers it when the window opens.
    GetDeviceChannel().penTrayCallback = OnPenTray;
    Command(cli::InfoCommand(), {});
    Command(cli::SettingsCommand(), {}, {{"--touch-mode", "mouse"}, {"--reverse", "off"}});
    Command(cli::CalibrationCommand(), {"show"});
    Command(cli::CalibrationCommand(), {"export", folder.string()});
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".cdat")
            Command(cli::CalibrationCommand(), {"import", entry.path().string()});
    CalibrateTwoPoint();
    Command(cli::CalibrationCommand(), {"show"});
    Command(cli::SignalCommand(), {}, {{"--direction", "forward"}});
    PenTray(frame);
    return Command(cli::FirmwareCommand(), {WriteImage(folder).string()});
}

}  // namespace
}  // namespace zorvane

int main(int argc, char** argv)
{
    using namespace zorvane;
    const std::vector<std::string> args(argv + 1, argv + argc);
    cli::Invocation invocation;
    std::filesystem::path folder;
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--record")
            invocation.record = args[i + 1];
        if (args[i] == "--replay")
            invocation.replay = args[i + 1];
        if (args[i] == "--folder")
            folder = args[i + 1];
    }
    invocation.fast = std::find(args.begin(), args.end(), "--fast") != args.end();
    invocation.simulated = invocation.replay.empty();
    if (invocation.record.empty() == invocation.replay.empty() || folder.empty()) {
        std::fprintf(stderr, "usage: zorvane-session --folder DIR (--record FILE | --replay FILE [--fast])\n");
        return 2;
    }
    std::shared_ptr<SimulatedHidBackend> frame;
    cli::CliPlatforms platforms;
    platforms.hidraw = [] {
        return LinkPlatform{nullptr, std::make_shared<ProcProcessList>(), OwnExecutableName()};
    };
    platforms.simulated = [&frame] {
        frame = std::make_shared<SimulatedHidBackend>();
        return LinkPlatform{frame, std::make_shared<ProcProcessList>(), OwnExecutableName()};
    };
    cli::CliIo io{std::cout, std::cerr, false};
    SetFirmwarePlatform({ReadRegularFileWithoutBlocking, {}});
    auto plugged = cli::FrameSource::Plug(invocation, io, platforms);
    if (const auto* failed = std::get_if<cli::Outcome>(&plugged)) {
        std::cerr << "zorvane-session: " << failed->message << "\n";
        return static_cast<int>(failed->code);
    }
    cli::FrameSource& source = *std::get<std::unique_ptr<cli::FrameSource>>(plugged);
    std::filesystem::create_directories(folder);
    const int code = Session(frame.get(), folder);
    const cli::Outcome outcome =
        source.Finish({static_cast<cli::ExitCode>(code), code == 0 ? "" : "the session failed"}, io);
    if (!outcome.ok())
        std::cerr << "zorvane-session: " << outcome.message << "\n";
    return static_cast<int>(outcome.code);
}
